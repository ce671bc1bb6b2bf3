/*
 * Makes an RSA key and a certificate signed with that same key, then writes both as PEM files. The
 * unique_ptrs free the OpenSSL objects on every return path.
 */
#include "SelfSignedCert.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>

#include <cstdio>
#include <memory>

bool SelfSignedCert::Write(const std::string& folder) {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_RSA_gen(2048), &EVP_PKEY_free);
    std::unique_ptr<X509, decltype(&X509_free)> cert(X509_new(), &X509_free);
    if (!key || !cert) {
        return false;
    }
    ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
    // Valid from an hour ago to an hour ahead, so a small clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"),
                               -1, -1, 0);
    // Issuer equals subject, which makes the certificate self-signed.
    X509_set_issuer_name(cert.get(), name);
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) == 0) {
        return false;
    }
    FILE* certFile = std::fopen(CertPath(folder).c_str(), "wb");
    FILE* keyFile = std::fopen(KeyPath(folder).c_str(), "wb");
    // The && chain writes nothing unless both files opened; whichever did open is closed below.
    bool ok = certFile && keyFile && PEM_write_X509(certFile, cert.get()) &&
              PEM_write_PrivateKey(keyFile, key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    if (certFile) {
        std::fclose(certFile);
    }
    if (keyFile) {
        std::fclose(keyFile);
    }
    return ok;
}
