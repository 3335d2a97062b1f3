/*
 * Speaks HTTP over a bare loopback socket so that tests can send request targets that no client
 * library would alter. raw_request writes a single request with Connection: close and reads until
 * the server closes the stream or the 5 s receive timeout ends it. raw_header then picks one
 * header value out of that raw text.
 */
#include "test_support/raw_http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace velmor::server::testing {

std::string raw_request(int port, std::string_view method, std::string_view target) {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw std::runtime_error("socket failed");
  const timeval timeout{5, 0};
  // Without the receive timeout, a server that kept the connection open would block the read loop
  // indefinitely.
  setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
    const std::string request =
        std::string(method) + " " + std::string(target) +
        " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // MSG_NOSIGNAL turns a closed peer into an error return instead of SIGPIPE; a short or failed
    // send leaves the answer empty.
    if (send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      ssize_t got = 0;
      while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(got));
    }
  }
  close(fd);
  return answer;
}

std::string raw_get(int port, std::string_view target) { return raw_request(port, "GET", target); }

// The "\r\n" prefix means the status line is never taken for a header and only a name at the start
// of a line matches, while cutting at the blank line keeps body text out of the search.
std::string raw_header(std::string_view answer, std::string_view name) {
  const auto headers_end = answer.find("\r\n\r\n");
  const std::string prefix = "\r\n" + std::string(name) + ": ";
  const auto start = answer.substr(0, headers_end).find(prefix);
  if (start == std::string_view::npos) return {};
  const auto value_start = start + prefix.size();
  // When no CRLF follows the value, npos minus the start is very large, so substr takes the rest
  // of the answer.
  return std::string(answer.substr(value_start, answer.find("\r\n", value_start) - value_start));
}

}  // namespace velmor::server::testing
