// Displays that a program connects to and gets no window from: an X display
// that accepts the connection and never answers, as a stopped server does;
// one that refuses it for want of an authorisation, as the X server says it;
// and a Wayland socket that never answers.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <QtEndian>
#include <array>
#include <cstddef>
#include <cstring>
#include <string>
#include <thread>

namespace quarnel::test {

class FakeDisplay {
 public:
  enum class Kind { SilentX, RefusingX, SilentWayland };

  // A Wayland socket is made in `runtime_folder` (the program's
  // XDG_RUNTIME_DIR); an X display takes the first free display number from
  // 4700 on, in the abstract socket namespace, where X clients look first.
  FakeDisplay(Kind kind, const QString& runtime_folder) {
    if (kind == Kind::SilentWayland) {
      name_ = QStringLiteral("quarnel-silent");
      Listen(runtime_folder.toStdString() + '/' + name_.toStdString(), false);
    } else {
      for (int number = 4700; number < 4800 && socket_ < 0; ++number) {
        name_ = QStringLiteral(":%1").arg(number);
        Listen("/tmp/.X11-unix/X" + std::to_string(number), true);
      }
    }
    // A silent display never accepts: the system completes the connection.
    if (kind == Kind::RefusingX && socket_ >= 0) refuser_ = std::thread([this] { RefuseOneClient(); });
  }

  ~FakeDisplay() {
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);  // ends a waiting accept()
    if (refuser_.joinable()) refuser_.join();
    if (socket_ >= 0) ::close(socket_);
  }

  FakeDisplay(const FakeDisplay&) = delete;
  FakeDisplay& operator=(const FakeDisplay&) = delete;

  bool Listening() const { return socket_ >= 0; }
  // DISPLAY or WAYLAND_DISPLAY for it.
  const QString& Name() const { return name_; }

 private:
  void Listen(const std::string& path, bool abstract) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;  // an abstract name starts with a zero byte
    if (path.size() + offset >= sizeof address.sun_path) return;
    std::memcpy(address.sun_path + offset, path.data(), path.size());
    const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + path.size());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), length) != 0 || ::listen(fd, 4) != 0) {
      ::close(fd);
      return;
    }
    socket_ = fd;
  }

  // The X server's answer to a client it does not admit: status 0, the
  // reason's length, protocol 11.0, the reason's length in 4-byte units,
  // the reason, padded.
  void RefuseOneClient() {
    const int client = ::accept(socket_, nullptr, nullptr);
    if (client < 0) return;
    std::array<char, 1024> setup{};
    if (::read(client, setup.data(), setup.size()) > 0) {
      static constexpr char kReason[] = "Authorization required, but no authorization protocol specified\n";
      constexpr size_t kLength = sizeof kReason - 1;
      constexpr size_t kPadded = (kLength + 3) / 4 * 4;
      std::array<unsigned char, 8 + kPadded> reply{};
      reply[1] = kLength;
      qToLittleEndian<quint16>(11, &reply[2]);
      qToLittleEndian<quint16>(kPadded / 4, &reply[6]);
      std::memcpy(&reply[8], kReason, kLength);
      // The client's first byte, "l", asks for little-endian; a client that
      // went away meanwhile sees no reason, which the test reports.
      if (setup[0] == 'l') {
        const ssize_t written = ::write(client, reply.data(), reply.size());
        static_cast<void>(written);
      }
    }
    ::close(client);
  }

  QString name_;
  int socket_ = -1;
  std::thread refuser_;
};

}  // namespace quarnel::test
