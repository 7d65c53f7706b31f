#pragma once

// A small catalogue of five cores, and core records written as the program writes them.

#include <string>
#include <string_view>
#include <vector>

namespace zelva::test {

// One six-line core record as the program writes it.
std::string CoreRecord(std::string_view name, std::string_view ae, std::string_view an,
                       std::string_view le, std::string_view ve);

struct SampleCore {
    std::string name, ae, an, le, ve;
    std::string Record() const { return CoreRecord(name, ae, an, le, ve); }
};

// The cores of the sample catalogue.
inline const SampleCore kT68{"T68-26", "68.8", "165.1", "65", "4.47"};  // the reference design
inline const SampleCore kW60{"W60-52", "40", "150", "60", "2.5"};
inline const SampleCore kT50Mix8{"T50-8", "33.2", "85.5", "50.5", "1.68"};
inline const SampleCore kPlain{"Plain", "60", "200", "70", "4"};  // no material suffix
inline const SampleCore kT50Mix52{"T50-52", "30", "80", "50", "1.5"};

// The five cores in this text order: T68-26, W60-52, T50-8, Plain, T50-52. The core list shows
// them as Plain, T50-52, T50-8, T68-26, W60-52. None of them warns with the default inputs.
std::string SampleCatalogue();
inline const std::vector<std::string> kSampleList = {"Plain", "T50-52", "T50-8", "T68-26",
                                                     "W60-52"};

}  // namespace zelva::test
