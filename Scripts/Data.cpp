/*
 * Maps the "user" key of a reply onto its record.
 */
#include "Scripts/Data.h"

void Data::Read(const eng::JsonRecord& json, Data& out) {
    json.Read("user", out.user);
}
