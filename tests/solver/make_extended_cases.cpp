// SPDX-License-Identifier: GPL-3.0-or-later
// Writes extended_cases.inc: the digests of the x87's own results over the edge table, the
// random stream and the chains of extended_cases.h, for the targets that have no x87 to
// compare with. Build and run it on x86 (amd64 or i386) after changing extended_cases.h:
//   cmake --build build/release --target make_extended_cases
//   build/release/tests/solver/make_extended_cases > tests/solver/extended_cases.inc

#include "extended_cases.h"

#include <cinttypes>
#include <cstdio>

int main()
{
    using namespace extended_cases;
    setControlWord();
    const Digests d = digests<RealX87>();
    std::printf("// SPDX-License-Identifier: GPL-3.0-or-later\n"
                "// Written by make_extended_cases on the x87; do not edit.\n"
                "constexpr std::uint64_t kBinaryRows[BinaryOps][%zu] = {\n",
                d.binaryRows[0].size());
    for (const auto &rows : d.binaryRows) {
        std::printf("    {");
        for (std::size_t i = 0; i < rows.size(); ++i)
            std::printf("%s0x%016" PRIX64 "u,", i % 4 == 0 ? "\n        " : " ", rows[i]);
        std::printf("\n    },\n");
    }
    std::printf("};\nconstexpr std::uint64_t kUnaryOps[UnaryOps] = {");
    for (std::uint64_t v : d.unaryOps)
        std::printf("\n    0x%016" PRIX64 "u,", v);
    std::printf("\n};\nconstexpr std::uint64_t kRandomOps[kAllOps] = {");
    for (std::uint64_t v : d.randomOps)
        std::printf("\n    0x%016" PRIX64 "u,", v);
    std::printf("\n};\nconstexpr std::uint64_t kComparisons = 0x%016" PRIX64 "u;\n"
                "constexpr std::uint64_t kConversions = 0x%016" PRIX64 "u;\n"
                "constexpr std::uint64_t kChainResults = 0x%016" PRIX64 "u;\n",
                d.comparisons, d.conversions, d.chainResults);
    return 0;
}
