#include <d3dx9.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

const float kPi = 3.14159265f;

// A row vector (x, y, 0, 1) through the matrix.
D3DXVECTOR2 Apply(const D3DXMATRIX& m, float x, float y) {
    return D3DXVECTOR2(x * m._11 + y * m._21 + m._41, x * m._12 + y * m._22 + m._42);
}

struct TransformCase {
    const char* name;
    const D3DXVECTOR2* scalingCenter;
    float scalingRotation;
    const D3DXVECTOR2* scaling;
    const D3DXVECTOR2* rotationCenter;
    float rotation;
    const D3DXVECTOR2* translation;
    D3DXVECTOR2 in;
    D3DXVECTOR2 out;
};

TEST(D3DXMath, Transformation2DScalesThenRotatesThenTranslates) {
    const D3DXVECTOR2 center(10, 20), twoThree(2, 3), two(2, 2), stretchX(2, 1), pivot(5, 5), shift(100, 0);
    const TransformCase cases[] = {
        {"all null is the identity", NULL, 0, NULL, NULL, 0, NULL, {7, -3}, {7, -3}},
        {"the scaling centre stays", &center, 0, &twoThree, NULL, 0, NULL, {10, 20}, {10, 20}},
        {"scaling about the centre", &center, 0, &twoThree, NULL, 0, NULL, {11, 21}, {12, 23}},
        {"rotation is clockwise on a y-down screen", NULL, 0, NULL, &pivot, kPi / 2, NULL, {6, 5}, {5, 6}},
        {"the rotation centre stays", NULL, 0, NULL, &pivot, 1.0f, NULL, {5, 5}, {5, 5}},
        {"scale, then rotate, then translate", NULL, 0, &two, NULL, kPi / 2, &shift, {1, 0}, {100, 2}},
        {"the rotation centre is not scaled", NULL, 0, &two, &pivot, kPi, NULL, {5, 5}, {0, 0}},
        {"scaling axes turned by the scaling rotation", NULL, kPi / 2, &stretchX, NULL, 0, NULL, {1, 1}, {1, 2}},
    };
    for (const TransformCase& c : cases) {
        D3DXMATRIX m;
        EXPECT_EQ(D3DXMatrixTransformation2D(&m, c.scalingCenter, c.scalingRotation, c.scaling, c.rotationCenter,
                                             c.rotation, c.translation),
                  &m);
        D3DXVECTOR2 out = Apply(m, c.in.x, c.in.y);
        EXPECT_NEAR(out.x, c.out.x, 1e-4) << c.name;
        EXPECT_NEAR(out.y, c.out.y, 1e-4) << c.name;
        EXPECT_FLOAT_EQ(m._33, 1.0f) << c.name;
        EXPECT_FLOAT_EQ(m._44, 1.0f) << c.name;
    }
}

D3DXMATRIX Step(float m11, float m12, float m21, float m22, float m41, float m42) {
    D3DXMATRIX m;
    D3DXMatrixIdentity(&m);
    m._11 = m11;
    m._12 = m12;
    m._21 = m21;
    m._22 = m22;
    m._41 = m41;
    m._42 = m42;
    return m;
}

// The replays rely on the transform's very bits: it is the product of its steps, each multiplied as
// D3DXMatrixMultiply does, whatever the values (signed zeros, huge, tiny); where that is not a
// number, so is the transform (which NaN depends on how the compiler orders the operands).
TEST(D3DXMath, Transformation2DIsTheProductOfItsStepsBitForBit) {
    const float odd[] = {0.0f, -0.0f, 1.0f, -1.0f, 1e-38f, -3e38f, 1e30f, INFINITY, NAN, 0.5f, 640.0f, -2.75f};
    srand(20261216);
    auto any = [&](int i) { return i % 3 == 0 ? odd[rand() % 12] : (rand() % 20001 - 10000) / 37.0f; };
    for (int i = 0; i < 3000; ++i) {
        const D3DXVECTOR2 sc(any(i), any(i + 1)), s(any(i + 2), any(i)), rc(any(i + 1), any(i + 2)), t(any(i), any(i));
        const float scalingRotation = any(i + 1), rotation = any(i + 2);
        D3DXMATRIX m;
        D3DXMatrixTransformation2D(&m, &sc, scalingRotation, &s, &rc, rotation, &t);
        auto turn = [](float a) { return Step(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0); };
        const D3DXMATRIX steps[] = {Step(1, 0, 0, 1, -sc.x, -sc.y), turn(-scalingRotation), Step(s.x, 0, 0, s.y, 0, 0),
                                    turn(scalingRotation),          Step(1, 0, 0, 1, sc.x, sc.y),
                                    Step(1, 0, 0, 1, -rc.x, -rc.y), turn(rotation),
                                    Step(1, 0, 0, 1, rc.x, rc.y),   Step(1, 0, 0, 1, t.x, t.y)};
        D3DXMATRIX product = steps[0];
        for (size_t k = 1; k < sizeof steps / sizeof steps[0]; ++k) D3DXMatrixMultiply(&product, &product, &steps[k]);
        for (int row = 0; row < 4; ++row) {
            for (int col = 0; col < 4; ++col) {
                const float got = m.m[row][col], want = product.m[row][col];
                if (std::isnan(want)) {
                    ASSERT_TRUE(std::isnan(got)) << "case " << i << " element " << row << col;
                } else {
                    ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "case " << i << " element " << row << col;
                }
            }
        }
    }
}

TEST(D3DXMath, MultiplyAndIdentity) {
    D3DXMATRIX identity, a, product;
    D3DXMatrixIdentity(&identity);
    const D3DXVECTOR2 scaling(2, 2), shift(3, 4);
    D3DXMatrixTransformation2D(&a, NULL, 0, &scaling, NULL, 0, &shift);
    EXPECT_EQ(a * identity, a);
    EXPECT_EQ(identity * a, a);
    D3DXMatrixMultiply(&product, &a, &a);  // scale 4, shift (3, 4) * 2 + (3, 4)
    D3DXVECTOR2 p = Apply(product, 1, 1);
    EXPECT_FLOAT_EQ(p.x, 4 + 9);
    EXPECT_FLOAT_EQ(p.y, 4 + 12);
    D3DXMatrixMultiply(&a, &a, &a);  // out may be an input
    EXPECT_EQ(a, product);
}

}  // namespace
