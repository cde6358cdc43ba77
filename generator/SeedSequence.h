#pragma once
// The seed sequence the generator re-seeds its engine from, on every fill
// attempt. It hands out exactly the words of std::seed_seq made of the same
// two words (the standard fixes its algorithm), but walks the ring of
// output words with running indices: a general implementation spends three
// divisions on every word of the engine's 624, far more than the engine's
// own seeding costs.
#include <algorithm>
#include <cstddef>
#include <cstdint>

class TTwoWordSeedSequence {
public:
    using result_type = uint32_t;

    TTwoWordSeedSequence(uint32_t AFirst, uint32_t ASecond) : FWords{AFirst, ASecond} {}

    size_t size() const { return 2; }

    template <typename TIterator> void generate(TIterator ABegin, TIterator AEnd) const {
        if (ABegin == AEnd) return;
        std::fill(ABegin, AEnd, 0x8b8b8b8bu);
        const size_t n = static_cast<size_t>(AEnd - ABegin);
        const size_t s = 2;
        const size_t t = n >= 623 ? 11 : n >= 68 ? 7 : n >= 39 ? 5 : n >= 7 ? 3 : (n - 1) / 2;
        const size_t p = (n - t) / 2;
        const size_t q = p + t;
        const size_t m = std::max(s + 1, n);
        // k, k + p, k + q and k - 1, all modulo n, for k = 0 onwards.
        size_t kn = 0, kp = p % n, kq = q % n, kBefore = n - 1;
        const auto next = [n](size_t& AIndex) { AIndex = AIndex + 1 == n ? 0 : AIndex + 1; };
        const auto at = [ABegin](size_t AIndex) -> uint32_t { return static_cast<uint32_t>(ABegin[AIndex]); };
        for (size_t k = 0; k < m; ++k) {
            const uint32_t arg = at(kn) ^ at(kp) ^ at(kBefore);
            const uint32_t r1 = 1664525u * (arg ^ (arg >> 27));
            uint32_t r2 = r1 + static_cast<uint32_t>(k == 0 ? s : kn);
            if (k >= 1 && k <= s) r2 += FWords[k - 1];
            ABegin[kp] = at(kp) + r1;
            ABegin[kq] = at(kq) + r2;
            ABegin[kn] = r2;
            next(kn), next(kp), next(kq), next(kBefore);
        }
        for (size_t k = m; k < m + n; ++k) {
            const uint32_t arg = at(kn) + at(kp) + at(kBefore);
            const uint32_t r3 = 1566083941u * (arg ^ (arg >> 27));
            const uint32_t r4 = r3 - static_cast<uint32_t>(kn);
            ABegin[kp] = at(kp) ^ r3;
            ABegin[kq] = at(kq) ^ r4;
            ABegin[kn] = r4;
            next(kn), next(kp), next(kq), next(kBefore);
        }
    }

private:
    uint32_t FWords[2];
};
