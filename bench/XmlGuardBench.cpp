// Cost of reading a document from outside whose text is dense with character references, at
// growing sizes: the check in front of the parser over a value dense with them (which it
// refuses, as the parser would copy the value once per reference), and the check with the parse
// over element text dense with them (which passes). Both should grow in proportion to the text
// (see the fitted complexity).
#include <benchmark/benchmark.h>
#include "model/ZuXmlGuard.h"

#include <string>

namespace
{
std::string denseDocument (std::int64_t references, bool inValue)
{
    std::string text = inValue ? "<VANTOR v=\"" : "<VANTOR>";
    for (std::int64_t i = 0; i < references; ++i)
        text += (i % 2) == 0 ? "&amp;" : "&#65;";
    return text + (inValue ? "\"/>" : "</VANTOR>");
}

void BM_XmlCheckOfDenseReferences (benchmark::State& state)
{
    const auto text = denseDocument (state.range (0), true);
    for (auto _ : state)
        benchmark::DoNotOptimize (vantor::isXmlWithinNesting (text.data(), text.size()));
    state.SetComplexityN (state.range (0));
    state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) text.size());
}

void BM_XmlReadOfDenseReferences (benchmark::State& state)
{
    const auto text = juce::String::fromUTF8 (denseDocument (state.range (0), false).c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize (vantor::parseXmlFromOutside (text));
    state.SetComplexityN (state.range (0));
}
} // namespace

BENCHMARK (BM_XmlCheckOfDenseReferences)->RangeMultiplier (2)->Range (1 << 15, 1 << 20)->Unit (benchmark::kMillisecond)->Complexity();
BENCHMARK (BM_XmlReadOfDenseReferences)->RangeMultiplier (2)->Range (1 << 15, 1 << 20)->Unit (benchmark::kMillisecond)->Complexity();
