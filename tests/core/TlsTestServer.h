/*
 * Runs a throwaway HTTPS server as a child process, so that downloads can be tested without a
 * network. start() makes a temporary folder, fills it with certificates and a Python script,
 * launches the script and waits until the port number appears in a file. Only after it returns
 * true do url() and the certificate paths lead anywhere useful. The object owns both the process
 * and the folder, and its destructor ends the first before deleting the second. On failure start()
 * returns false and error() names the step.
 */
#pragma once
// A local HTTPS server for download tests: a test CA and a server certificate made
// with the openssl tool, and a small Python TLS server on 127.0.0.1 on a free port.
// Paths: /pic.jpg (a tiny JPEG), /missing (404), /empty (200, no body), /hang (never
// answers), /to-http and /to-https (redirects), /big (3 MiB), /loop (endless redirects).
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <thread>

// POSIX leaves this declaration to the program. It is handed to the child so that python3 runs
// with the environment of the tests.
extern char** environ;

class TlsTestServer {
 public:
  // Bytes of /pic.jpg: a JPEG header of 64 x 48 pixels.
  static constexpr unsigned char kJpeg[] = {0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 0x30, 0x00, 0x40, 0x03,
                                            0x01, 0x22, 0x00, 0x02, 0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};

  // Empty error() when the server runs.
  bool start() {
    namespace fs = std::filesystem;
    std::string templ = (fs::temp_directory_path() / "zd-tls-XXXXXX").string();
    // mkdtemp() replaces the X's in place, which is why it gets the string's own buffer. dir_ is
    // set only after it succeeds, so after a failure here the destructor has no folder to delete.
    if (!mkdtemp(templ.data())) return fail("mkdtemp");
    dir_ = templ + "/";
    if (!makeCertificates()) return false;
    writeScript();
    const std::string portFile = dir_ + "port";
    // These are named strings because argv needs writable pointers that live until the spawn
    // returns. Their order must match sys.argv[1:4] in the script: certificate, key, port file.
    std::string script = dir_ + "server.py", cert = dir_ + "server.pem", key = dir_ + "server.key";
    char* argv[] = {const_cast<char*>("python3"), script.data(), cert.data(), key.data(),
                    const_cast<char*>(portFile.c_str()), nullptr};
    if (posix_spawnp(&pid_, "python3", nullptr, nullptr, argv, environ) != 0) return fail("spawn python3");
    for (int i = 0; i < 200 && port_ == 0; ++i) {  // at most 10 s
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      // While the file does not exist yet, the stream is already in a failed state, so reading
      // leaves port_ at 0 and the loop goes on.
      std::ifstream in(portFile);
      in >> port_;
    }
    return port_ != 0 || fail("server did not start");
  }

  ~TlsTestServer() {
    // pid_ starts at -1, and kill() with -1 would signal every process this user may signal.
    // waitpid() then collects the killed child so that no zombie is left.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (!dir_.empty()) {
      // With an error code remove_all() reports trouble instead of throwing, which a destructor
      // must not do.
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }

  std::string url(const std::string& path) const { return "https://127.0.0.1:" + std::to_string(port_) + path; }
  std::string caFile() const { return dir_ + "ca.pem"; }
  // This CA signed nothing the server uses, so a client that trusts only this file has to refuse
  // the connection.
  std::string otherCaFile() const { return dir_ + "other-ca.pem"; }
  const std::string& error() const { return error_; }

 private:
  bool fail(const std::string& what) {
    error_ = what;
    return false;
  }

  bool run(const std::string& cmd) { return std::system((cmd + " >/dev/null 2>&1").c_str()) == 0; }

  bool makeCertificates() {
    const std::string d = dir_;
    // -nodes leaves the keys without a passphrase; otherwise openssl would stop and ask for one.
    const std::string ec = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // openssl reads it. The address has to be in subjectAltName because url() uses an IP address,
    // not a host name.
    std::ofstream(d + "ext.cnf") << "subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\n";
    // The order matters: the last command signs the server's request with the CA key made by the
    // first. The chain stops at the first command that fails.
    bool ok = run("openssl req -x509" + ec + " -keyout " + d + "ca.key -out " + d + "ca.pem -days 2 -subj /CN=zd-test-ca") &&
              run("openssl req -x509" + ec + " -keyout " + d + "other-ca.key -out " + d +
                  "other-ca.pem -days 2 -subj /CN=zd-other-ca") &&
              run("openssl req" + ec + " -keyout " + d + "server.key -out " + d + "server.csr -subj /CN=127.0.0.1") &&
              run("openssl x509 -req -in " + d + "server.csr -CA " + d + "ca.pem -CAkey " + d +
                  "ca.key -CAcreateserial -days 2 -extfile " + d + "ext.cnf -out " + d + "server.pem");
    return ok || fail("openssl could not make the certificates");
  }

  void writeScript() {
    std::ostringstream jpeg;
    // Writes each byte as a Python escape, so 0 becomes \x00. setw() holds for one output only and
    // is repeated for each byte; the cast makes the stream print a number instead of a character.
    for (unsigned char c : kJpeg) jpeg << "\\x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<int>(c);
    // The script binds port 0 to let the system choose a free port. It writes the number to a .tmp
    // file and renames that, so the waiting loop in start() cannot read half a number.
    std::ofstream(dir_ + "server.py") << R"PY(
import http.server, os, ssl, sys, time
cert, key, port_file = sys.argv[1:4]
JPEG = b")PY" << jpeg.str() << R"PY("
class Handler(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass
    def reply(self, code, body=b"", location=None):
        self.send_response(code)
        if location:
            self.send_header("Location", location)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)
    def do_GET(self):
        port = self.server.server_address[1]
        p = self.path.split("?")[0]
        if p == "/pic.jpg": self.reply(200, JPEG)
        elif p == "/missing": self.reply(404, b"not here")
        elif p == "/empty": self.reply(200)
        elif p == "/hang": time.sleep(60)
        elif p == "/to-http": self.reply(302, location="http://127.0.0.1:%d/pic.jpg" % port)
        elif p == "/to-https": self.reply(302, location="https://127.0.0.1:%d/pic.jpg" % port)
        elif p == "/big": self.reply(200, b"x" * (3 * 1024 * 1024))
        elif p == "/loop": self.reply(302, location="/loop")
        else: self.reply(404)
class Server(http.server.ThreadingHTTPServer):
    def handle_error(self, request, client_address):
        pass  # refused handshakes are part of the tests
server = Server(("127.0.0.1", 0), Handler)
server.daemon_threads = True
ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
ctx.load_cert_chain(cert, key)
server.socket = ctx.wrap_socket(server.socket, server_side=True)
with open(port_file + ".tmp", "w") as f:
    f.write(str(server.server_address[1]))
os.rename(port_file + ".tmp", port_file)
server.serve_forever()
)PY";
  }

  std::string dir_;
  std::string error_;
  pid_t pid_ = -1;
  // 0 means that the script has not reported its port yet.
  int port_ = 0;
};
