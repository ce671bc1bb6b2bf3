/// @file DbPeek.h Reads the server's database behind its back, to prove what a request left there.
#pragma once

#include <string>

class DbPeek {
public:
    /// Every row of users, every column, in id order: equal dumps mean nothing changed.
    static std::string Dump(const std::string& dbPath);
    static int CountUsers(const std::string& dbPath);
    /// The first column of the first row of a query, as text.
    static std::string Scalar(const std::string& dbPath, const std::string& sql);
    /// Runs SQL against the file (to set up a database the server must refuse).
    static void Exec(const std::string& dbPath, const std::string& sql);
};
