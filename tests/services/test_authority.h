#pragma once
// A certificate authority made for one test (openssl CLI) and a server certificate it signed
// for 127.0.0.1.
#include <string>

namespace client_testing {

struct TestAuthority {
    std::string caFile;      // the authority's certificate (PEM), for the client to trust
    std::string certFile;    // the server's certificate (PEM)
    std::string keyFile;     // the server's private key (PEM)
    std::string error;       // why making them failed, if they could not be made
};

TestAuthority MakeTestAuthority();

}  // namespace client_testing
