// A sheet as the importer sees it: rows of text cells, whatever file it came from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korvex {

struct SheetRow {
    std::int32_t number = 0;         // as the spreadsheet numbers it, from 1
    std::vector<std::string> cells;  // UTF-8, by column from 0; missing cells are empty
};

struct SheetTable {
    std::string name;  // the worksheet's name; empty for an export, which has one table
    std::vector<SheetRow> rows;  // rows with at least one cell, in order
};

}  // namespace korvex
