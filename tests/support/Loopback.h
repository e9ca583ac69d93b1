#pragma once
// A listening TCP socket on 127.0.0.1 at a port the system picks, for the tests,
// fuzzers and benchmarks that play the server side of a connection.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

// The listener's descriptor; `port` gets the port it was given.
inline int listenOnLoopback(int& port, int socketFlags, int backlog) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | socketFlags, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof sa;
  ::bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  ::listen(fd, backlog);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &len);
  port = ntohs(sa.sin_port);
  return fd;
}
