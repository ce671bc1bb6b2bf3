/// @file Data.h The data wrapper of a registration reply, holding the account's user record.
#pragma once

#include "Scripts/User.h"

#include <optional>

class Data {
public:
    std::optional<User> user;

    static void Read(const eng::JsonRecord& json, Data& out);
};
