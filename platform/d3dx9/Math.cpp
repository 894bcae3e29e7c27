// d3dx9: matrix helpers (D3DX's math library), in plain float arithmetic.
#include <d3dx9.h>

#include <cmath>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

D3DXMATRIX D3DXMATRIX::operator*(const D3DXMATRIX& other) const {
    D3DXMATRIX product;
    D3DXMatrixMultiply(&product, this, &other);
    return product;
}

bool D3DXMATRIX::operator==(const D3DXMATRIX& other) const {
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            if (m[row][col] != other.m[row][col]) return false;
        }
    }
    return true;
}

D3DXMATRIX* WINAPI D3DXMatrixMultiply(D3DXMATRIX* out, const D3DXMATRIX* a, const D3DXMATRIX* b) {
    D3DXMATRIX product;  // out may be a or b
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 4; ++col) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += a->m[row][k] * b->m[k][col];
            product.m[row][col] = sum;
        }
    }
    *out = product;
    return out;
}

#if defined(__SSE2__)

namespace {

// A matrix held in four registers, one row each.
struct Rows {
    __m128 r[4];
};

// Lane I of v in all four lanes.
template <int I>
__m128 Lane(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(I, I, I, I));
}

// Row i of a * b: 0 + a(i,0) * b's row 0 + ... + a(i,3) * b's row 3, summed in that order, as
// D3DXMatrixMultiply sums each element.
Rows Times(const Rows& a, const Rows& b) {
    Rows product;
    for (int row = 0; row < 4; ++row) {
        __m128 sum = _mm_add_ps(_mm_setzero_ps(), _mm_mul_ps(Lane<0>(a.r[row]), b.r[0]));
        sum = _mm_add_ps(sum, _mm_mul_ps(Lane<1>(a.r[row]), b.r[1]));
        sum = _mm_add_ps(sum, _mm_mul_ps(Lane<2>(a.r[row]), b.r[2]));
        product.r[row] = _mm_add_ps(sum, _mm_mul_ps(Lane<3>(a.r[row]), b.r[3]));
    }
    return product;
}

Rows TranslationRows(float x, float y) {
    return {{_mm_setr_ps(1, 0, 0, 0), _mm_setr_ps(0, 1, 0, 0), _mm_setr_ps(0, 0, 1, 0), _mm_setr_ps(x, y, 0, 1)}};
}

Rows RotationRows(float angle) {
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return {{_mm_setr_ps(c, s, 0, 0), _mm_setr_ps(-s, c, 0, 0), _mm_setr_ps(0, 0, 1, 0), _mm_setr_ps(0, 0, 0, 1)}};
}

Rows ScalingRows(float x, float y) {
    return {{_mm_setr_ps(x, 0, 0, 0), _mm_setr_ps(0, y, 0, 0), _mm_setr_ps(0, 0, 1, 0), _mm_setr_ps(0, 0, 0, 1)}};
}

}  // namespace

#else

namespace {

D3DXMATRIX Translation(float x, float y) {
    D3DXMATRIX matrix;
    D3DXMatrixIdentity(&matrix);
    matrix._41 = x;
    matrix._42 = y;
    return matrix;
}

// Turns row vectors by angle radians: (1, 0) goes to (cos, sin), clockwise on a y-down screen.
D3DXMATRIX Rotation(float angle) {
    D3DXMATRIX matrix;
    D3DXMatrixIdentity(&matrix);
    float c = std::cos(angle);
    float s = std::sin(angle);
    matrix._11 = c;
    matrix._12 = s;
    matrix._21 = -s;
    matrix._22 = c;
    return matrix;
}

D3DXMATRIX Scaling(float x, float y) {
    D3DXMATRIX matrix;
    D3DXMatrixIdentity(&matrix);
    matrix._11 = x;
    matrix._22 = y;
    return matrix;
}

}  // namespace

#endif

// The product of the steps below, left to right; with SSE2 the running product stays in registers,
// each row's four elements summed side by side in the same single-precision steps as
// D3DXMatrixMultiply's.
D3DXMATRIX* WINAPI D3DXMatrixTransformation2D(D3DXMATRIX* out, const D3DXVECTOR2* scalingCenter,
                                              float scalingRotation, const D3DXVECTOR2* scaling,
                                              const D3DXVECTOR2* rotationCenter, float rotation,
                                              const D3DXVECTOR2* translation) {
    D3DXVECTOR2 sc = scalingCenter != NULL ? *scalingCenter : D3DXVECTOR2(0, 0);
    D3DXVECTOR2 s = scaling != NULL ? *scaling : D3DXVECTOR2(1, 1);
    D3DXVECTOR2 rc = rotationCenter != NULL ? *rotationCenter : D3DXVECTOR2(0, 0);
    D3DXVECTOR2 t = translation != NULL ? *translation : D3DXVECTOR2(0, 0);

#if defined(__SSE2__)
    Rows matrix = TranslationRows(-sc.x, -sc.y);
    matrix = Times(matrix, RotationRows(-scalingRotation));
    matrix = Times(matrix, ScalingRows(s.x, s.y));
    matrix = Times(matrix, RotationRows(scalingRotation));
    matrix = Times(matrix, TranslationRows(sc.x, sc.y));
    matrix = Times(matrix, TranslationRows(-rc.x, -rc.y));
    matrix = Times(matrix, RotationRows(rotation));
    matrix = Times(matrix, TranslationRows(rc.x, rc.y));
    matrix = Times(matrix, TranslationRows(t.x, t.y));
    for (int row = 0; row < 4; ++row) _mm_storeu_ps(out->m[row], matrix.r[row]);
#else
    D3DXMATRIX matrix = Translation(-sc.x, -sc.y);
    matrix = matrix * Rotation(-scalingRotation);
    matrix = matrix * Scaling(s.x, s.y);
    matrix = matrix * Rotation(scalingRotation);
    matrix = matrix * Translation(sc.x, sc.y);
    matrix = matrix * Translation(-rc.x, -rc.y);
    matrix = matrix * Rotation(rotation);
    matrix = matrix * Translation(rc.x, rc.y);
    matrix = matrix * Translation(t.x, t.y);
    *out = matrix;
#endif
    return out;
}
