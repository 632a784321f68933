/*
 * Runs the openssl command line in a new temporary directory to make a self-signed authority, then
 * a server key and request, then the certificate that the authority signs. The returned paths are
 * filled in before openssl runs, so they say nothing about success: callers check that error is
 * empty first.
 */
#include "tests/services/test_authority.h"

#include <cstdlib>
#include <fstream>

#include "tests/support/test_support.h"

namespace client_testing {

TestAuthority MakeTestAuthority() {
    TestAuthority a;
    const std::string dir = testing_support::MakeTempDir("test-ca");
    a.caFile = dir + "/ca.pem";
    a.certFile = dir + "/server.pem";
    a.keyFile = dir + "/server.key";
    std::ofstream(dir + "/server.ext") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=critical,CA:FALSE\n"
                                          "keyUsage=critical,digitalSignature\nextendedKeyUsage=serverAuth\n";
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    const std::string commands =
        "cd '" + dir + "' && "
        "openssl req -x509" + ec + " -keyout ca.key -out ca.pem -days 2 -subj '/CN=Arcwyn Test Authority'"
        " -addext 'basicConstraints=critical,CA:TRUE' -addext 'keyUsage=critical,keyCertSign,cRLSign' && "
        "openssl req" + ec + " -keyout server.key -out server.csr -subj '/CN=127.0.0.1' && "
        "openssl x509 -req -in server.csr -CA ca.pem -CAkey ca.key -CAcreateserial -out server.pem -days 2"
        " -extfile server.ext";
    // The parentheses group the whole && chain, so the redirection collects the output of each
    // step in one log, and the first failing step sets the exit status tested here.
    if (std::system(("(" + commands + ") >'" + dir + "/openssl.log' 2>&1").c_str()) != 0) a.error = "openssl failed; see " + dir + "/openssl.log";
    return a;
}

}  // namespace client_testing
