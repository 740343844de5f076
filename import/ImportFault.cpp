/*
 * Formats a fault for display, putting its place and a colon before the message when it has one.
 */
#include "import/ImportFault.h"

namespace korvex {

std::string Describe(const ImportFault& fault) {
    return fault.where.empty() ? fault.message : fault.where + ": " + fault.message;
}

}  // namespace korvex
