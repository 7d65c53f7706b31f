/*
 * Writes core records in the catalogue's text form, each line ending in CRLF and each record
 * followed by an empty line, and joins the five sample cores in a fixed order.
 */
#include "support/sample_catalogue.h"

namespace zelva::test {

std::string CoreRecord(std::string_view name, std::string_view ae, std::string_view an,
                       std::string_view le, std::string_view ve) {
    std::string record = "[" + std::string(name) + "]\r\n";
    record += "Ae = " + std::string(ae) + "\r\n";
    record += "An = " + std::string(an) + "\r\n";
    record += "le = " + std::string(le) + "\r\n";
    record += "Ve = " + std::string(ve) + "\r\n\r\n";
    return record;
}

std::string SampleCatalogue() {
    return kT68.Record() + kW60.Record() + kT50Mix8.Record() + kPlain.Record() + kT50Mix52.Record();
}

}  // namespace zelva::test
