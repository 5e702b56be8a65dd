// Displays for a program to connect to: an X display that accepts the
// connection and never answers, as a stopped server does; one that refuses
// it for want of an authorisation, as the X server says it; a Wayland socket
// that never answers; and a Wayland compositor that answers the first
// request and nothing more.
#pragma once

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QString>
#include <QtEndian>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>

namespace quarnel::test {

class FakeDisplay {
 public:
  enum class Kind { SilentX, RefusingX, SilentWayland, AnsweringWayland };

  // A Wayland socket is made in `runtime_folder` (the program's
  // XDG_RUNTIME_DIR); an X display takes the first free display number from
  // 4700 on, in the abstract socket namespace, where X clients look first.
  FakeDisplay(Kind kind, const QString& runtime_folder) {
    if (kind == Kind::SilentWayland || kind == Kind::AnsweringWayland) {
      name_ = kind == Kind::SilentWayland ? QStringLiteral("quarnel-silent")
                                          : QStringLiteral("quarnel-answering");
      Listen(runtime_folder.toStdString() + '/' + name_.toStdString(), false);
    } else {
      for (int number = 4700; number < 4800 && socket_ < 0; ++number) {
        name_ = QStringLiteral(":%1").arg(number);
        Listen("/tmp/.X11-unix/X" + std::to_string(number), true);
      }
    }
    // A silent display never accepts: the system completes the connection.
    if (socket_ < 0) return;
    if (kind == Kind::RefusingX) server_ = std::thread([this] { RefuseOneClient(); });
    if (kind == Kind::AnsweringWayland) server_ = std::thread([this] { AnswerOneSync(); });
  }

  ~FakeDisplay() {
    if (socket_ >= 0) ::shutdown(socket_, SHUT_RDWR);  // ends a waiting accept()
    if (server_.joinable()) server_.join();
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

  // A client's first Wayland request is a sync (object 1, the display,
  // opcode 0, 12 bytes, the new callback's id); the compositor's answer is
  // the callback's done event (opcode 0, a serial) and the display's
  // delete_id event (opcode 1) for the callback. In the machine's byte order.
  void AnswerOneSync() {
    const int client = ::accept(socket_, nullptr, nullptr);
    if (client < 0) return;
    std::array<std::uint32_t, 3> sync{};
    if (::read(client, sync.data(), sizeof sync) == sizeof sync && sync[0] == 1 && sync[1] == (12u << 16)) {
      const std::uint32_t callback = sync[2];
      const std::array<std::uint32_t, 6> answer{callback, 12u << 16, 0, 1, (12u << 16) | 1, callback};
      const ssize_t written = ::write(client, answer.data(), sizeof answer);
      static_cast<void>(written);
      // Until the client hangs up.
      while (::read(client, sync.data(), sizeof sync) > 0) {
      }
    }
    ::close(client);
  }

  QString name_;
  int socket_ = -1;
  std::thread server_;
};

}  // namespace quarnel::test
