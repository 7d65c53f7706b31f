/*
 * Reads FIELD=TEXT arguments into a DesignSheet and writes the sheet out, either as JSON or as a
 * labelled terminal table. ApplyAssignments stores each text as Windows-1251, as the sheet keeps
 * it, and reads number fields the way the calculation does, so that it can warn about text that is
 * only partly a number. The table is built by walking SheetFields() once per group: PrintGroup
 * picks the rows, ShownResult adds the units and PrintRow aligns the columns. FieldListHelp walks
 * the same list to build the --help text.
 */
#include "cli/sheet_arguments.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <ostream>
#include <utility>

#include "calc/cp1251.h"
#include "calc/material.h"
#include "calc/material_model.h"
#include "calc/number_text.h"
#include "cli/catalogue_access.h"
#include "cli/catalogue_output.h"
#include "cli/commands.h"

namespace zelva::cli {

std::size_t DisplayWidth(std::string_view utf8) {
    std::size_t width = 0;
    // Only the NextUtf8CodePoint call moves i, so each call must step past one code point; width
    // counts the calls. For example, two Cyrillic letters take four bytes and give a width of 2.
    for (std::size_t i = 0; i < utf8.size(); ++width) NextUtf8CodePoint(utf8, i);
    return width;
}

namespace {

void PrintGroup(std::ostream& out, const DesignSheet& sheet, SheetFieldGroup group,
                bool skipEmpty) {
    for (const SheetField& field : SheetFields()) {
        if (field.group != group || field.label.empty()) continue;
        // Only the Dimension group is printed with skipEmpty, so ring dimensions that were never
        // set leave no blank rows.
        if (skipEmpty && (sheet.*field.member).empty()) continue;
        // Result fields go through ShownResult so that their units are appended; input fields
        // print their stored text as it is.
        PrintRow(out, field.label,
                 field.group == SheetFieldGroup::Result ? ShownResult(sheet, field)
                                                        : sheet.*field.member);
    }
}

}  // namespace

void PrintRow(std::ostream& out, std::string_view label, std::string_view value) {
    const std::string text = Cp1251ToUtf8(label);
    constexpr std::size_t kColumn = 46;
    // The width is measured after conversion to UTF-8 and counted in code points. A Cyrillic
    // letter is one Windows-1251 byte but two UTF-8 bytes, so counting bytes would misalign the
    // value column.
    const std::size_t width = DisplayWidth(text);
    // Values start at column 46 after the indent: a label 40 wide gets 6 spaces of padding. A
    // label 46 or wider still gets one space, so the label and the value never run together.
    out << "  " << text << std::string(width < kColumn ? kColumn - width : 1, ' ')
        << TerminalText(value) << '\n';
}

std::string ShownResult(const DesignSheet& sheet, const SheetField& field) {
    std::string value = sheet.*field.member;
    // The unit and limit texts come from their own sheet fields; any other result field is shown
    // bare.
    if (field.name == "ResultInductance") value += " " + sheet.ResultInductanceUnit;
    if (field.name == "WireResistance") value += " " + sheet.WireResistanceUnit;
    if (field.name == "PeakInduction") value += " " + sheet.InductionLimitText;
    return value;
}

namespace {

// The value the calculation reads from a number field, its commas taken as points, and whether
// that is the whole text.
struct FieldReading {
    bool whole;
    std::string value;
};

// The text is taken by value because its commas are rewritten: "0,4" is read as 0.4 and reported
// as "0.4".
FieldReading ReadField(const SheetField& field, std::string text) {
    std::replace(text.begin(), text.end(), ',', '.');
    // RingCount is the one field that is read as an integer; every other field is read as a
    // decimal.
    if (field.name == "RingCount")
        return {ReadsWholeInteger(text), std::to_string(ReadInteger(text))};
    char buffer[32];
    // std::to_chars with no precision gives the shortest text that reads back as the same double.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, ParseDecimal(text)).ptr;
    return {ReadsWholeDecimal(text), std::string(buffer, end)};
}

}  // namespace

void ApplyAssignments(const std::vector<std::string>& arguments, DesignSheet& sheet,
                      std::ostream& warnings) {
    for (const std::string& argument : arguments) {
        const std::size_t eq = argument.find('=');
        // An argument with no '=' is rejected, and so is one that starts with '=' and has no name.
        // An empty TEXT after the name is accepted for a text field.
        if (eq == std::string::npos || eq == 0) {
            throw Failure(kExitUsage, "not FIELD=TEXT: '" + argument + "'");
        }
        const std::string name = argument.substr(0, eq);
        const std::string text = argument.substr(eq + 1);
        if (name == "MaterialCode") {
            std::int32_t code = 0;
            // std::from_chars rejects a leading '+' and any value outside int32. The end check
            // rejects trailing characters, so "1x" is refused rather than read as 1.
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), code);
            if (ec != std::errc() || end != text.data() + text.size() || text.empty()) {
                throw Failure(kExitUsage, "MaterialCode is not an integer: '" + text + "'");
            }
            // A code that parses as an integer must still be one that MaterialByCode knows.
            if (MaterialByCode(code) == nullptr) {
                throw Failure(kExitUsage,
                              "MaterialCode must be 0 (-26), 1 (-52) or 2 (-8): '" + text + "'");
            }
            // MaterialCode is kept as an integer rather than a text field, so the field lookup
            // below is skipped.
            sheet.MaterialCode = code;
            continue;
        }
        const SheetField* field = FindSheetField(name);
        if (field == nullptr) throw Failure(kExitUsage, "unknown field '" + name + "'");
        // The text is stored whether or not it reads as a number, so a later calculation sees
        // exactly what was typed.
        sheet.*field->member = Utf8ToCp1251(text);
        // The window reads such a text as far as it is a number, and so does the calculation
        // here; the user is told, and the run goes on as in the window.
        if (field->group != SheetFieldGroup::Result) {
            // The UTF-8 argument text is read, not the converted field. Result fields are stored
            // but never checked.
            const FieldReading reading = ReadField(*field, text);
            if (!reading.whole) {
                warnings << "zelva-cli: warning: " << EscapeForMessage(argument)
                         << ": the text is not a number as a whole; it is read as " << reading.value
                         << '\n';
            }
        }
    }
}

nlohmann::json WarningsToJson(const std::vector<CalculationWarning>& warnings) {
    nlohmann::json list = nlohmann::json::array();
    for (CalculationWarning w : warnings) list.push_back(std::string(WarningName(w)));
    return list;
}

nlohmann::json SheetToJson(const DesignSheet& sheet, const ChokeResult& result) {
    nlohmann::json object = nlohmann::json::object();
    for (const SheetField& field : SheetFields()) {
        // Every listed field is written, results included, converted back to UTF-8.
        object[std::string(field.name)] = Cp1251ToUtf8(sheet.*field.member);
    }
    object["MaterialCode"] = sheet.MaterialCode;
    object["warnings"] = WarningsToJson(result.Warnings());
    // This name is appended after the calculation's own warnings, so it is always the last entry.
    if (HasNonFiniteResult(result)) object["warnings"].push_back(std::string(kResultNotFinite));
    return object;
}

void PrintSheetInputs(std::ostream& out, const DesignSheet& sheet, const std::string& coreName) {
    out << Cp1251ToUtf8("Исходные данные"_w1251) << '\n';
    PrintGroup(out, sheet, SheetFieldGroup::Input, false);
    out << Cp1251ToUtf8("Магнитопровод"_w1251) << '\n';
    // The core row appears only when a core was selected.
    if (!coreName.empty()) PrintRow(out, "Сердечник"_w1251, coreName);
    const MaterialData* material = MaterialByCode(sheet.MaterialCode);
    // A code with no known material is shown as the bare number.
    PrintRow(out, "Материал кольца"_w1251,
             material ? std::string(material->ListEntry) : std::to_string(sheet.MaterialCode));
    PrintGroup(out, sheet, SheetFieldGroup::Dimension, true);
    PrintGroup(out, sheet, SheetFieldGroup::CoreData, false);
}

void PrintSheetTable(std::ostream& out, const DesignSheet& sheet, const std::string& coreName,
                     const ChokeResult& result, const std::vector<TableRow>& moreRows) {
    PrintSheetInputs(out, sheet, coreName);
    out << Cp1251ToUtf8("Результаты расчета"_w1251) << '\n';
    PrintGroup(out, sheet, SheetFieldGroup::Result, false);
    // Extra rows come after the result group and before the warnings.
    for (const TableRow& row : moreRows) PrintRow(out, row.label, row.value);
    for (CalculationWarning w : result.Warnings()) {
        // Each warning is set apart by a blank line before it.
        out << '\n' << Cp1251ToUtf8("Внимание! "_w1251) << Cp1251ToUtf8(WarningText(w)) << '\n';
    }
    if (HasNonFiniteResult(result)) {
        out << '\n'
            << Cp1251ToUtf8("Внимание! "_w1251) << Cp1251ToUtf8(NonFiniteResultText()) << '\n';
    }
}

std::string_view NonFiniteResultText() {
    return "Результаты расчета не являются конечными числами (inf или nan): проверьте исходные "
           "данные."_w1251;
}

std::string FieldListHelp(bool withCoreFields) {
    // What each field holds and its unit, as the window's labels give them.
    static constexpr std::pair<std::string_view, std::string_view> kMeanings[] = {
        {"InductanceUh", "inductance wanted, µH"},
        {"PulseVoltage", "pulse amplitude before the choke, V"},
        {"OutputVoltage", "DC voltage after the choke, V"},
        {"OutputCurrent", "nominal output current, A"},
        {"FrequencyKhz", "switching frequency, kHz"},
        {"CurrentDensity", "allowed current density, A/mm²"},
        {"FillFactorLimit", "allowed window fill factor, a fraction (0.4 = 40 %)"},
        {"WireDiameter", "wire diameter, mm"},
        {"RingCount", "rings stacked, a whole number"},
        {"OuterDiameter", "outer diameter of a ring, mm (for adding a core only)"},
        {"InnerDiameter", "inner diameter of a ring, mm (for adding a core only)"},
        {"RingHeight", "height of a ring, mm (for adding a core only)"},
        {"CoreArea", "Ae, cross-section of one ring, mm²"},
        {"WindowArea", "An, window area, mm²"},
        {"PathLength", "le, mean magnetic path length, mm"},
        {"CoreVolume", "Ve, volume of one ring, cm³"},
    };
    std::string help = "Fields (FIELD=TEXT) and their units:\n";
    const auto line = [&help](std::string_view name, std::string_view meaning) {
        // Names are padded by byte count to 18 columns, and a longer name gets one space. The
        // names are ASCII, so bytes and columns agree.
        help += "  " + std::string(name) +
                std::string(name.size() < 18 ? 18 - name.size() : 1, ' ') + std::string(meaning) +
                "\n";
    };
    for (const SheetField& field : SheetFields()) {
        if (field.group == SheetFieldGroup::Result) continue;
        // Without core fields, the ring count and the core data are left out, for commands that
        // set those themselves.
        if (!withCoreFields &&
            (field.group == SheetFieldGroup::CoreData || field.name == "RingCount")) {
            continue;
        }
        std::string_view meaning;
        for (const auto& [name, text] : kMeanings) {
            // A field that has no entry in kMeanings is listed with an empty meaning.
            if (name == field.name) meaning = text;
        }
        line(field.name, meaning);
    }
    // MaterialCode is handled apart from the listed fields (see ApplyAssignments), so its line is
    // added by hand, last.
    line("MaterialCode", "the mix: 0 = -26, 1 = -52, 2 = -8");
    return help;
}

}  // namespace zelva::cli
