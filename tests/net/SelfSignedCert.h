/// @file SelfSignedCert.h A throwaway certificate and key, so a test can run a TLS server nobody trusts.
#pragma once

#include <string>

class SelfSignedCert {
public:
    /// Writes cert.pem and key.pem for CN=127.0.0.1 into folder; false on failure.
    static bool Write(const std::string& folder);
    static std::string CertPath(const std::string& folder) { return folder + "/cert.pem"; }
    static std::string KeyPath(const std::string& folder) { return folder + "/key.pem"; }
};
