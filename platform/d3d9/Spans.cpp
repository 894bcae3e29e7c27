// d3d9: the compositor's span loops, in plain integer arithmetic (two channels to a 32-bit word),
// where the compiler targets SSE2 with its vector units two or four pixels at a time, and where the
// processor has AVX2 (asked at run time) eight at a time.
#include "d3d9/Spans.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#define ZV_SSE2 1
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ZV_AVX2 1
#define ZV_AVX2_CODE __attribute__((target("avx2")))
#endif
#endif

namespace layer {
namespace {

const uint32_t kLanes = 0x00ff00ffu;

inline uint32_t Div255(uint32_t x) {
    return (x + 128 + ((x + 128) >> 8)) >> 8;
}

// Both channels of 0x00XX00YY times m (0..255), each divided by 255 and rounded.
inline uint32_t MulLanes(uint32_t lanes, uint32_t m) {
    const uint32_t t = lanes * m + 0x00800080u;
    return ((t + ((t >> 8) & kLanes)) >> 8) & kLanes;
}

// Every channel times m / 255.
inline uint32_t Scale(uint32_t c, uint32_t m) {
    return MulLanes(c & kLanes, m) | MulLanes((c >> 8) & kLanes, m) << 8;
}

// (a (256 - f) + b f) / 256 per channel, rounded; f is 0..256.
inline uint32_t Lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & kLanes) * g + (b & kLanes) * f + 0x00800080u) >> 8) & kLanes;
    const uint32_t ag = (((a >> 8) & kLanes) * g + ((b >> 8) & kLanes) * f + 0x00800080u) & ~kLanes;
    return rb | ag;
}

inline uint32_t Modulate(uint32_t c, const ColourMod& m) {
    return Div255((c >> 24) * m.a) << 24 | Div255(((c >> 16) & 255) * m.r) << 16 |
           Div255(((c >> 8) & 255) * m.g) << 8 | Div255((c & 255) * m.b);
}

// Premultiplied source over the target; the target stays opaque.
inline uint32_t Over(uint32_t target, uint32_t source) {
    return 0xff000000u | (source + Scale(target, 255 - (source >> 24)));
}

inline uint32_t Put(uint32_t target, uint32_t source, bool blend) {
    return blend ? Over(target, source) : 0xff000000u | source;
}

inline int Clamp(int v, int hi) {
    return v < 0 ? 0 : v > hi ? hi : v;
}

// Bilinear sample of one level at level-0 co-ordinates (u, v), 16.16, texel centres at half texels.
inline uint32_t Bilinear(const TexelLevel& level, int64_t u, int64_t v, int shift) {
    const int64_t x = (u >> shift) - 32768, y = (v >> shift) - 32768;
    const int x0 = int(x >> 16), y0 = int(y >> 16);
    const uint32_t fx = uint32_t(x >> 8) & 255, fy = uint32_t(y >> 8) & 255;
    const int xa = Clamp(x0, level.width - 1), xb = Clamp(x0 + 1, level.width - 1);
    const uint32_t* r0 = level.texels + size_t(Clamp(y0, level.height - 1)) * level.width;
    const uint32_t* r1 = level.texels + size_t(Clamp(y0 + 1, level.height - 1)) * level.width;
    return Lerp(Lerp(r0[xa], r0[xb], fx), Lerp(r1[xa], r1[xb], fx), fy);
}

void AlignedSpanPlain(const QuadSpans& q, const uint32_t* texels, uint32_t* row, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        uint32_t c = texels[x];
        if (!q.colour.white) c = Modulate(c, q.colour);
        row[x] = Put(row[x], c, q.blend);
    }
}

#if ZV_SSE2
// Four pixels of 8-bit channels, widened to two registers of 16-bit lanes.
inline __m128i Div255x8(__m128i x) {
    const __m128i t = _mm_add_epi16(x, _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// Each pixel's alpha in all four of its lanes.
inline __m128i AlphaLanes(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xff), 0xff);
}

inline __m128i OverWide(__m128i target, __m128i source) {
    const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), AlphaLanes(source));
    return _mm_add_epi16(source, Div255x8(_mm_mullo_epi16(target, inverse)));
}

void AlignedSpanSse2(const QuadSpans& q, const uint32_t* texels, uint32_t* row, int x0, int x1) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    const __m128i mod = _mm_setr_epi16(short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a),
                                       short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a));
    int x = x0;
    for (; x + 4 <= x1; x += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + x));
        __m128i slo = _mm_unpacklo_epi8(s, zero), shi = _mm_unpackhi_epi8(s, zero);
        if (!q.colour.white) {
            slo = Div255x8(_mm_mullo_epi16(slo, mod));
            shi = Div255x8(_mm_mullo_epi16(shi, mod));
            s = _mm_packus_epi16(slo, shi);
        }
        __m128i* out = reinterpret_cast<__m128i*>(row + x);
        if (!q.blend) {
            _mm_storeu_si128(out, _mm_or_si128(s, opaque));
            continue;
        }
        const int alphas = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(s, opaque), opaque)) & 0x8888;
        if (alphas == 0x8888) {  // all opaque
            _mm_storeu_si128(out, s);
            continue;
        }
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(s, zero)) == 0xffff) continue;  // all clear
        const __m128i d = _mm_loadu_si128(out);
        const __m128i lo = OverWide(_mm_unpacklo_epi8(d, zero), slo);
        const __m128i hi = OverWide(_mm_unpackhi_epi8(d, zero), shi);
        _mm_storeu_si128(out, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
    }
    AlignedSpanPlain(q, texels, row, x, x1);
}

// The 2 x 2 texels under (u, v) of one level as the low halves of two registers (the upper pair and
// the lower pair, 8-bit channels), with their weights across and down.
inline void Texels2x2(const TexelLevel& level, int64_t u, int64_t v, int shift, __m128i* top, __m128i* bottom,
                      uint32_t* fx, uint32_t* fy) {
    const int64_t x = (u >> shift) - 32768, y = (v >> shift) - 32768;
    const int x0 = int(x >> 16), y0 = int(y >> 16);
    *fx = uint32_t(x >> 8) & 255;
    *fy = uint32_t(y >> 8) & 255;
    const uint32_t* r0 = level.texels + size_t(Clamp(y0, level.height - 1)) * level.width;
    const uint32_t* r1 = level.texels + size_t(Clamp(y0 + 1, level.height - 1)) * level.width;
    if (x0 >= 0 && x0 + 1 < level.width) {
        *top = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r0 + x0));
        *bottom = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(r1 + x0));
    } else {
        const int xa = Clamp(x0, level.width - 1), xb = Clamp(x0 + 1, level.width - 1);
        *top = _mm_set_epi32(0, 0, int(r0[xb]), int(r0[xa]));
        *bottom = _mm_set_epi32(0, 0, int(r1[xb]), int(r1[xa]));
    }
}

// The 2 x 2 texels under (u, v) of one level as two registers (the upper and the lower pair, 16-bit
// lanes), with their weights across and down; false when all four are clear.
inline bool Quad2x2(const TexelLevel& level, int64_t u, int64_t v, int shift, __m128i* top, __m128i* bottom,
                    uint32_t* fx, uint32_t* fy) {
    __m128i a, b;
    Texels2x2(level, u, v, shift, &a, &b, fx, fy);
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(a, b), zero)) == 0xffff) return false;
    *top = _mm_unpacklo_epi8(a, zero);
    *bottom = _mm_unpacklo_epi8(b, zero);
    return true;
}

// (low half x (256 - f) + high half x f + 128) / 256 in each of the low four lanes, as Lerp.
inline __m128i LerpHalves(__m128i pair, uint32_t f) {
    const __m128i weights = _mm_unpacklo_epi64(_mm_set1_epi16(short(256 - f)), _mm_set1_epi16(short(f)));
    const __m128i weighted = _mm_mullo_epi16(pair, weights);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(weighted, _mm_srli_si128(weighted, 8)), _mm_set1_epi16(128)), 8);
}

// a (256 - f) + b f, rounded, in the low four lanes.
inline __m128i LerpLanes(__m128i a, __m128i b, uint32_t f) {
    return LerpHalves(_mm_unpacklo_epi64(a, b), f);
}

// Both rows across at once (the left texels of the two rows in one register, the right in another),
// then down.
inline __m128i BilinearWide(const __m128i& top, const __m128i& bottom, uint32_t fx, uint32_t fy) {
    const __m128i left = _mm_unpacklo_epi64(top, bottom), right = _mm_unpackhi_epi64(top, bottom);
    const __m128i across = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(left, _mm_set1_epi16(short(256 - fx))),
                                    _mm_mullo_epi16(right, _mm_set1_epi16(short(fx)))),
                      _mm_set1_epi16(128)),
        8);
    return LerpHalves(across, fy);
}

// Four 16-bit lanes of w for the first pixel and four of v for the second.
inline __m128i PairWeights(uint32_t w, uint32_t v) {
    return _mm_unpacklo_epi64(_mm_set1_epi16(short(w)), _mm_set1_epi16(short(v)));
}

// Two pixels' bilinear samples of one level, as Bilinear gives each, the first pixel in the low four
// lanes; false when all eight texels are clear.
inline bool BilinearPair(const TexelLevel& level, int64_t u, int64_t v, int64_t du, int64_t dv, int shift,
                         __m128i* sample) {
    __m128i t0, b0, t1, b1;
    uint32_t fx0, fy0, fx1, fy1;
    Texels2x2(level, u, v, shift, &t0, &b0, &fx0, &fy0);
    Texels2x2(level, u + du, v + dv, shift, &t1, &b1, &fx1, &fy1);
    const __m128i zero = _mm_setzero_si128();
    // [left first, left second, right first, right second] of each row.
    const __m128i top = _mm_shuffle_epi32(_mm_unpacklo_epi64(t0, t1), _MM_SHUFFLE(3, 1, 2, 0));
    const __m128i bottom = _mm_shuffle_epi32(_mm_unpacklo_epi64(b0, b1), _MM_SHUFFLE(3, 1, 2, 0));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_or_si128(top, bottom), zero)) == 0xffff) return false;
    const __m128i fx = PairWeights(fx0, fx1), gx = _mm_sub_epi16(_mm_set1_epi16(256), fx);
    const __m128i round = _mm_set1_epi16(128);
    const __m128i upper = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(top, zero), gx),
                                    _mm_mullo_epi16(_mm_unpackhi_epi8(top, zero), fx)),
                      round),
        8);
    const __m128i lower = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(bottom, zero), gx),
                                    _mm_mullo_epi16(_mm_unpackhi_epi8(bottom, zero), fx)),
                      round),
        8);
    const __m128i fy = PairWeights(fy0, fy1), gy = _mm_sub_epi16(_mm_set1_epi16(256), fy);
    *sample = _mm_srli_epi16(
        _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(upper, gy), _mm_mullo_epi16(lower, fy)), round), 8);
    return true;
}

void QuadSpanSse2(const QuadSpans& q, uint32_t* row, int x0, int x1, int64_t u, int64_t v);

// Two pixels at a time, each with the same arithmetic as one alone; the last odd one alone.
void QuadSpanPairsSse2(const QuadSpans& q, uint32_t* row, int x0, int x1, int64_t u, int64_t v) {
    const TexelLevel& fine = q.levels[q.level];
    const TexelLevel& coarse = q.levels[q.mipWeight != 0 ? q.level + 1 : q.level];
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_setr_epi16(short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a),
                                       short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a));
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    const __m128i mipWeight = _mm_set1_epi16(short(q.mipWeight)), mipRest = _mm_set1_epi16(short(256 - q.mipWeight));
    int x = x0;
    for (; x + 2 <= x1; x += 2, u += 2 * q.dux, v += 2 * q.dvx) {
        __m128i c = zero, next = zero;
        bool any = BilinearPair(fine, u, v, q.dux, q.dvx, q.level, &c);
        if (q.mipWeight != 0) {
            if (BilinearPair(coarse, u, v, q.dux, q.dvx, q.level + 1, &next)) any = true;
            if (!any && q.blend) continue;  // nothing over the target
            c = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(c, mipRest), _mm_mullo_epi16(next, mipWeight)),
                                             _mm_set1_epi16(128)),
                               8);
        } else if (!any && q.blend) {
            continue;
        }
        if (!q.colour.white) c = Div255x8(_mm_mullo_epi16(c, mod));
        __m128i* out = reinterpret_cast<__m128i*>(row + x);
        if (q.blend) c = OverWide(_mm_unpacklo_epi8(_mm_loadl_epi64(out), zero), c);
        _mm_storel_epi64(out, _mm_or_si128(_mm_packus_epi16(c, c), opaque));
    }
    if (x < x1) QuadSpanSse2(q, row, x, x1, u, v);
}

void QuadSpanSse2(const QuadSpans& q, uint32_t* row, int x0, int x1, int64_t u, int64_t v) {
    const TexelLevel& fine = q.levels[q.level];
    const TexelLevel& coarse = q.levels[q.mipWeight != 0 ? q.level + 1 : q.level];
    const __m128i zero = _mm_setzero_si128();
    const __m128i mod = _mm_setr_epi16(short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a),
                                       0, 0, 0, 0);
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    const __m128i clear = _mm_setzero_si128();
    for (int x = x0; x < x1; ++x, u += q.dux, v += q.dvx) {
        __m128i top, bottom;
        uint32_t fx, fy;
        __m128i c = clear;
        bool any = Quad2x2(fine, u, v, q.level, &top, &bottom, &fx, &fy);
        if (any) c = BilinearWide(top, bottom, fx, fy);
        if (q.mipWeight != 0) {
            __m128i next = clear;
            if (Quad2x2(coarse, u, v, q.level + 1, &top, &bottom, &fx, &fy)) {
                next = BilinearWide(top, bottom, fx, fy);
                any = true;
            }
            if (!any && q.blend) continue;  // nothing over the target
            c = LerpLanes(c, next, uint32_t(q.mipWeight));
        } else if (!any && q.blend) {
            continue;
        }
        if (!q.colour.white) c = Div255x8(_mm_mullo_epi16(c, mod));
        if (q.blend) {
            const __m128i d = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(row[x])), zero);
            c = OverWide(d, c);
        }
        row[x] = uint32_t(_mm_cvtsi128_si32(_mm_or_si128(_mm_packus_epi16(c, c), opaque)));
    }
}
#endif

#if ZV_AVX2
// Eight pixels' 2 x 2 texels of one level (clamped to its edges as Bilinear clamps them) and their
// weights across and down (times 128), in 32-bit lanes in the pixel order 0, 1, 4, 5, 2, 3, 6, 7:
// the order that reading two texels side by side a pixel gives.
struct Texels8 {
    __m256i topLeft, topRight, bottomLeft, bottomRight, fx, fy;
};

// Pixel order 0..7 to 0, 1, 4, 5, 2, 3, 6, 7 and back (the middle two pairs of lanes swapped).
const int kSwapMiddlePairs = 0xd8;

#define ZV_AVX2_INLINE ZV_AVX2_CODE inline __attribute__((always_inline))

ZV_AVX2_INLINE __m256i GatherSwapped(const int* texels, __m256i at) {
    return _mm256_permute4x64_epi64(_mm256_i32gather_epi32(texels, at, 4), kSwapMiddlePairs);
}

// The texel pairs (two texels side by side) that start at four indexes, as 64-bit lanes.
ZV_AVX2_INLINE __m256 Pairs4(const uint32_t* texels, __m128i at) {
    const __m128i low = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + _mm_cvtsi128_si32(at))),
                                           _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + _mm_extract_epi32(at, 1))));
    const __m128i high = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + _mm_extract_epi32(at, 2))),
                                            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(texels + _mm_extract_epi32(at, 3))));
    return _mm256_castsi256_ps(_mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1));
}

// False when all 32 texels are clear. u and v are level-0 co-ordinates, 16.16, of eight pixels;
// lanes not in wanted are pixels past the span, whose texels are read from anywhere in the level.
ZV_AVX2_INLINE bool Fetch8(const TexelLevel& level, __m256i u, __m256i v, __m128i shift, __m256i wanted, Texels8* t) {
    const __m256i half = _mm256_set1_epi32(32768), weight = _mm256_set1_epi32(255 << 7);
    const __m256i x = _mm256_sub_epi32(_mm256_sra_epi32(u, shift), half);
    const __m256i y = _mm256_sub_epi32(_mm256_sra_epi32(v, shift), half);
    t->fx = _mm256_permute4x64_epi64(_mm256_and_si256(_mm256_srai_epi32(x, 1), weight), kSwapMiddlePairs);
    t->fy = _mm256_permute4x64_epi64(_mm256_and_si256(_mm256_srai_epi32(y, 1), weight), kSwapMiddlePairs);
    const __m256i x0 = _mm256_srai_epi32(x, 16), y0 = _mm256_srai_epi32(y, 16);
    const __m256i zero = _mm256_setzero_si256(), one = _mm256_set1_epi32(1);
    const __m256i bottom = _mm256_set1_epi32(level.height - 1), width = _mm256_set1_epi32(level.width);
    const __m256i ra = _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(y0, zero), bottom), width);
    const __m256i rb =
        _mm256_mullo_epi32(_mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(y0, one), zero), bottom), width);
    // Where both texels of each row lie inside it, they are read as a pair.
    const __m256i pairs = _mm256_min_epi32(_mm256_max_epi32(x0, zero), _mm256_set1_epi32(level.width - 2));
    const __m256i paired = _mm256_or_si256(_mm256_cmpeq_epi32(pairs, x0), _mm256_xor_si256(wanted, _mm256_set1_epi32(-1)));
    if (level.width >= 2 && _mm256_movemask_epi8(paired) == -1) {
        const __m256i ia = _mm256_add_epi32(ra, pairs), ib = _mm256_add_epi32(rb, pairs);
        const __m256 a0 = Pairs4(level.texels, _mm256_castsi256_si128(ia));
        const __m256 a1 = Pairs4(level.texels, _mm256_extracti128_si256(ia, 1));
        const __m256 b0 = Pairs4(level.texels, _mm256_castsi256_si128(ib));
        const __m256 b1 = Pairs4(level.texels, _mm256_extracti128_si256(ib, 1));
        t->topLeft = _mm256_castps_si256(_mm256_shuffle_ps(a0, a1, 0x88));
        t->topRight = _mm256_castps_si256(_mm256_shuffle_ps(a0, a1, 0xdd));
        t->bottomLeft = _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, 0x88));
        t->bottomRight = _mm256_castps_si256(_mm256_shuffle_ps(b0, b1, 0xdd));
    } else {
        const __m256i right = _mm256_set1_epi32(level.width - 1);
        const __m256i xa = _mm256_min_epi32(_mm256_max_epi32(x0, zero), right);
        const __m256i xb = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(x0, one), zero), right);
        const int* texels = reinterpret_cast<const int*>(level.texels);
        t->topLeft = GatherSwapped(texels, _mm256_add_epi32(ra, xa));
        t->topRight = GatherSwapped(texels, _mm256_add_epi32(ra, xb));
        t->bottomLeft = GatherSwapped(texels, _mm256_add_epi32(rb, xa));
        t->bottomRight = GatherSwapped(texels, _mm256_add_epi32(rb, xb));
    }
    const __m256i any = _mm256_or_si256(_mm256_or_si256(t->topLeft, t->topRight),
                                        _mm256_or_si256(t->bottomLeft, t->bottomRight));
    return !_mm256_testz_si256(any, any);
}

// Lerp in 16-bit lanes, f128 being f times 128: (a (256 - f) + b f + 128) / 256, rounded down, is
// a + ((b - a) f + 128) / 256, rounded down, which is what the rounding multiply gives.
ZV_AVX2_INLINE __m256i Lerp16(__m256i a, __m256i b, __m256i f128) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), f128));
}

// Per-pixel weights (32-bit lanes) as the 16-bit lanes of each pixel's four channels, in the order
// that unpacking the bytes of eight pixels' texels gives (low and high half).
ZV_AVX2_INLINE void Spread(__m256i w, __m256i* low, __m256i* high) {
    const __m256i both = _mm256_or_si256(w, _mm256_slli_epi32(w, 16));
    *low = _mm256_unpacklo_epi32(both, both);
    *high = _mm256_unpackhi_epi32(both, both);
}

// The bilinear samples of eight pixels, as Bilinear gives each, in the two halves of the unpacking.
ZV_AVX2_INLINE void Bilinear8(const Texels8& t, __m256i* low, __m256i* high) {
    const __m256i zero = _mm256_setzero_si256();
    __m256i fxl, fxh, fyl, fyh;
    Spread(t.fx, &fxl, &fxh);
    Spread(t.fy, &fyl, &fyh);
    const __m256i upperLow = Lerp16(_mm256_unpacklo_epi8(t.topLeft, zero), _mm256_unpacklo_epi8(t.topRight, zero), fxl);
    const __m256i lowerLow = Lerp16(_mm256_unpacklo_epi8(t.bottomLeft, zero), _mm256_unpacklo_epi8(t.bottomRight, zero), fxl);
    const __m256i upperHigh = Lerp16(_mm256_unpackhi_epi8(t.topLeft, zero), _mm256_unpackhi_epi8(t.topRight, zero), fxh);
    const __m256i lowerHigh =
        Lerp16(_mm256_unpackhi_epi8(t.bottomLeft, zero), _mm256_unpackhi_epi8(t.bottomRight, zero), fxh);
    *low = Lerp16(upperLow, lowerLow, fyl);
    *high = Lerp16(upperHigh, lowerHigh, fyh);
}

// Div255 of x up to 255 x 255: (t + t / 256) / 256 with t = x + 128 is t 257 / 65536, rounded down.
ZV_AVX2_INLINE __m256i Div255x16(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

ZV_AVX2_INLINE __m256i OverWide16(__m256i target, __m256i source) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xff), 0xff);
    const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
    return _mm256_add_epi16(source, Div255x16(_mm256_mullo_epi16(target, inverse)));
}

// Pixels [x0, x1) eight at a time, each with the arithmetic of the plain loop; the last group's
// pixels past x1 are neither read nor written.
ZV_AVX2_CODE void QuadSpanAvx2(const QuadSpans& q, uint32_t* row, int x0, int x1, int64_t u, int64_t v) {
    const TexelLevel& fine = q.levels[q.level];
    const bool mip = q.mipWeight != 0;
    const TexelLevel& coarse = q.levels[mip ? q.level + 1 : q.level];
    const __m128i fineShift = _mm_cvtsi32_si128(q.level), coarseShift = _mm_cvtsi32_si128(q.level + 1);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    // Co-ordinates wrap as 32-bit lanes; those of the span's pixels lie well within them.
    __m256i us = _mm256_add_epi32(_mm256_set1_epi32(int32_t(u)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int32_t(q.dux))));
    __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(int32_t(v)), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(int32_t(q.dvx))));
    const __m256i stepU = _mm256_set1_epi32(int32_t(uint32_t(q.dux) * 8u)), stepV = _mm256_set1_epi32(int32_t(uint32_t(q.dvx) * 8u));
    const __m256i zero = _mm256_setzero_si256(), opaque = _mm256_set1_epi32(int(0xff000000u));
    const __m256i mod = _mm256_setr_epi16(short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a),
                                          short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a),
                                          short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a),
                                          short(q.colour.b), short(q.colour.g), short(q.colour.r), short(q.colour.a));
    const __m256i mipWeight = _mm256_set1_epi16(short(q.mipWeight << 7));
    for (int x = x0; x < x1; x += 8, us = _mm256_add_epi32(us, stepU), vs = _mm256_add_epi32(vs, stepV)) {
        const int count = std::min(8, x1 - x);
        const __m256i inside = _mm256_cmpgt_epi32(_mm256_set1_epi32(count), lanes);
        Texels8 t;
        bool any = Fetch8(fine, us, vs, fineShift, inside, &t);
        __m256i low = zero, high = zero;
        if (any || !q.blend) Bilinear8(t, &low, &high);
        if (mip) {
            __m256i coarseLow = zero, coarseHigh = zero;
            if (Fetch8(coarse, us, vs, coarseShift, inside, &t)) {
                Bilinear8(t, &coarseLow, &coarseHigh);
                any = true;
            }
            low = Lerp16(low, coarseLow, mipWeight);
            high = Lerp16(high, coarseHigh, mipWeight);
        }
        if (!any && q.blend) continue;  // nothing over the target
        if (!q.colour.white) {
            low = Div255x16(_mm256_mullo_epi16(low, mod));
            high = Div255x16(_mm256_mullo_epi16(high, mod));
        }
        __m256i* out = reinterpret_cast<__m256i*>(row + x);
        if (q.blend) {
            const __m256i target = _mm256_permute4x64_epi64(
                count == 8 ? _mm256_loadu_si256(out) : _mm256_maskload_epi32(reinterpret_cast<const int*>(out), inside),
                kSwapMiddlePairs);
            low = OverWide16(_mm256_unpacklo_epi8(target, zero), low);
            high = OverWide16(_mm256_unpackhi_epi8(target, zero), high);
        }
        const __m256i made =
            _mm256_permute4x64_epi64(_mm256_or_si256(_mm256_packus_epi16(low, high), opaque), kSwapMiddlePairs);
        if (count == 8) {
            _mm256_storeu_si256(out, made);
        } else {
            _mm256_maskstore_epi32(reinterpret_cast<int*>(out), inside, made);
        }
    }
}
#endif

#if ZV_SSE2
// Four texels of the next level from eight of each of two rows, with the plain path's arithmetic.
inline void HalveFourSse2(const uint32_t* r0, const uint32_t* r1, uint32_t* to) {
    const __m128i zero = _mm_setzero_si128(), two = _mm_set1_epi16(2);
    const __m128i a0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0));
    const __m128i a1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r0 + 4));
    const __m128i b0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1));
    const __m128i b1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(r1 + 4));
    // Each register: the column sums of two texel pairs side by side.
    const __m128i s0 = _mm_add_epi16(_mm_unpacklo_epi8(a0, zero), _mm_unpacklo_epi8(b0, zero));
    const __m128i s1 = _mm_add_epi16(_mm_unpackhi_epi8(a0, zero), _mm_unpackhi_epi8(b0, zero));
    const __m128i s2 = _mm_add_epi16(_mm_unpacklo_epi8(a1, zero), _mm_unpacklo_epi8(b1, zero));
    const __m128i s3 = _mm_add_epi16(_mm_unpackhi_epi8(a1, zero), _mm_unpackhi_epi8(b1, zero));
    __m128i lo = _mm_add_epi16(_mm_unpacklo_epi64(s0, s1), _mm_unpackhi_epi64(s0, s1));
    __m128i hi = _mm_add_epi16(_mm_unpacklo_epi64(s2, s3), _mm_unpackhi_epi64(s2, s3));
    lo = _mm_srli_epi16(_mm_add_epi16(lo, two), 2);
    hi = _mm_srli_epi16(_mm_add_epi16(hi, two), 2);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_packus_epi16(lo, hi));
}
#endif

}  // namespace

void SetColour(uint32_t argb, ColourMod* mod) {
    const uint32_t a = argb >> 24;
    mod->a = a;
    mod->r = Div255(((argb >> 16) & 255) * a);
    mod->g = Div255(((argb >> 8) & 255) * a);
    mod->b = Div255((argb & 255) * a);
    mod->white = argb == 0xffffffffu;
}

VectorUnits WidestVectorUnits() {
#if ZV_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return VectorUnits::kAvx2;
#endif
#if ZV_SSE2
    return VectorUnits::kSse2;
#else
    return VectorUnits::kNone;
#endif
}

void DrawQuadSpan(const QuadSpans& q, uint32_t* row, int x0, int x1, int64_t ur, int64_t vr, VectorUnits units) {
    if (q.aligned) {
        // u and v are whole texels plus a half at every pixel: a straight run of one texel row.
        const TexelLevel& level = q.levels[0];
        const int tx = int(ur >> 16), ty = int(vr >> 16);
        const uint32_t* texels = level.texels + size_t(ty) * level.width + tx;
#if ZV_SSE2
        if (units != VectorUnits::kNone) {
            AlignedSpanSse2(q, texels, row, x0, x1);
            return;
        }
#endif
        AlignedSpanPlain(q, texels, row, x0, x1);
        return;
    }
    const TexelLevel& fine = q.levels[q.level];
    int64_t u = ur + int64_t(x0) * q.dux, v = vr + int64_t(x0) * q.dvx;
#if ZV_AVX2
    // Eight lanes of 32 bits hold every co-ordinate that the span's pixels take.
    const int64_t kLaneLimit = int64_t(1) << 30;
    if (units == VectorUnits::kAvx2 && q.uLo >= -kLaneLimit && q.uHi <= kLaneLimit && q.vLo >= -kLaneLimit &&
        q.vHi <= kLaneLimit) {
        QuadSpanAvx2(q, row, x0, x1, u, v);
        return;
    }
#endif
#if ZV_SSE2
    if (units != VectorUnits::kNone) {
        QuadSpanPairsSse2(q, row, x0, x1, u, v);
        return;
    }
#endif
    (void)units;
    if (q.mipWeight == 0) {
        for (int x = x0; x < x1; ++x, u += q.dux, v += q.dvx) {
            uint32_t c = Bilinear(fine, u, v, q.level);
            if (!q.colour.white) c = Modulate(c, q.colour);
            row[x] = Put(row[x], c, q.blend);
        }
        return;
    }
    const TexelLevel& coarse = q.levels[q.level + 1];
    for (int x = x0; x < x1; ++x, u += q.dux, v += q.dvx) {
        uint32_t c = Lerp(Bilinear(fine, u, v, q.level), Bilinear(coarse, u, v, q.level + 1), uint32_t(q.mipWeight));
        if (!q.colour.white) c = Modulate(c, q.colour);
        row[x] = Put(row[x], c, q.blend);
    }
}

void FillSpan(uint32_t* row, int x0, int x1, uint32_t colour) {
    int x = x0;
#if ZV_SSE2
    const __m128i four = _mm_set1_epi32(int(colour));
    for (; x + 4 <= x1; x += 4) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x), four);
#endif
    for (; x < x1; ++x) row[x] = colour;
}

void DrawMaskSpan(const MaskColour& colour, const uint8_t* coverage, uint32_t* row, int x0, int x1) {
    for (int x = x0; x < x1; ++x) {
        const uint32_t k = coverage[x];
        if (k == 0) continue;
        const uint32_t c = Div255(k * colour.a) << 24 | Div255(k * colour.r) << 16 | Div255(k * colour.g) << 8 |
                           Div255(k * colour.b);
        row[x] = Over(row[x], c);
    }
}

uint32_t Premultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    return (argb & 0xff000000u) | Scale(argb & 0x00ffffffu, a);
}

void PremultiplyTexels(uint32_t* texels, size_t count) {
    size_t i = 0;
#if ZV_SSE2
    const __m128i zero = _mm_setzero_si128();
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    const __m128i alphaOnly = _mm_setr_epi16(0, 0, 0, -1, 0, 0, 0, -1);
    for (; i + 4 <= count; i += 4) {
        __m128i* at = reinterpret_cast<__m128i*>(texels + i);
        const __m128i t = _mm_loadu_si128(at);
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(t, opaque), opaque)) == 0xffff) continue;  // opaque
        __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
        // Colour times alpha / 255; alpha times 255 / 255 is alpha again.
        const __m128i alo = _mm_or_si128(AlphaLanes(lo), alphaOnly), ahi = _mm_or_si128(AlphaLanes(hi), alphaOnly);
        lo = Div255x8(_mm_mullo_epi16(lo, _mm_and_si128(alo, _mm_set1_epi16(255))));
        hi = Div255x8(_mm_mullo_epi16(hi, _mm_and_si128(ahi, _mm_set1_epi16(255))));
        _mm_storeu_si128(at, _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < count; ++i) texels[i] = Premultiply(texels[i]);
}

uint32_t Unpremultiply(uint32_t argb) {
    const uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto channel = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return a << 24 | channel((argb >> 16) & 255) << 16 | channel((argb >> 8) & 255) << 8 | channel(argb & 255);
}

void MeasureRows(const uint32_t* texels, size_t stride, int width, int height, TexelRow* rows) {
    for (int y = 0; y < height; ++y, texels += stride) {
        TexelRow& row = rows[y];
        row = TexelRow();
        int first = 0, end = width;
        while (first < width && texels[first] == 0) ++first;
        if (first == width) continue;
        while (texels[end - 1] == 0) --end;
        row.first = first;
        row.end = end;
        for (int x = first; x < end;) {
            if (texels[x] < 0xff000000u) {
                ++x;
                continue;
            }
            int run = x;
            while (run < end && texels[run] >= 0xff000000u) ++run;
            if (run - x > row.opaqueEnd - row.opaqueFirst) {
                row.opaqueFirst = x;
                row.opaqueEnd = run;
            }
            x = run;
        }
    }
}

void HalveLevel(const uint32_t* from, int fromWidth, int fromHeight, int usedWidth, int usedHeight, uint32_t* to) {
    const int width = std::max(1, fromWidth / 2), height = std::max(1, fromHeight / 2);
    const int columns = std::min(width, (usedWidth + 1) / 2), rows = std::min(height, (usedHeight + 1) / 2);
    for (int y = 0; y < rows; ++y, to += width - columns) {
        const uint32_t* r0 = from + size_t(std::min(2 * y, fromHeight - 1)) * fromWidth;
        const uint32_t* r1 = from + size_t(std::min(2 * y + 1, fromHeight - 1)) * fromWidth;
        int x = 0;
#if ZV_SSE2
        if (fromWidth >= 2) {  // no column is clamped
            for (; x + 4 <= columns; x += 4, to += 4) HalveFourSse2(r0 + 2 * x, r1 + 2 * x, to);
        }
#endif
        for (; x < columns; ++x) {
            const int xa = std::min(2 * x, fromWidth - 1), xb = std::min(2 * x + 1, fromWidth - 1);
            const uint32_t a = r0[xa], b = r0[xb], c = r1[xa], d = r1[xb];
            // Sums of four 8-bit channels fit in 10 bits: two channels to a word, kept apart.
            const uint32_t rb = ((a & kLanes) + (b & kLanes) + (c & kLanes) + (d & kLanes) + 0x00020002u) >> 2;
            const uint32_t ag = (((a >> 8) & kLanes) + ((b >> 8) & kLanes) + ((c >> 8) & kLanes) +
                                 ((d >> 8) & kLanes) + 0x00020002u) >> 2;
            *to++ = (rb & kLanes) | (ag & kLanes) << 8;
        }
    }
}

}  // namespace layer
