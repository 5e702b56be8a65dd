// A private X server for the tests that need a display that answers: Xvfb
// on the first free display number, which it writes on its standard output
// once it takes connections (-displayfd 1). -noreset: without it the server
// resets when its last client goes, and a client that connects meanwhile is
// turned away. Stopped with the object.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>

namespace quarnel::test {

class XServer {
 public:
  XServer() {
    server_.start(QStringLiteral("Xvfb"),
                  {"-displayfd", "1", "-nolisten", "tcp", "-noreset", "-screen", "0", "1024x768x24"});
    // Patient: a loaded machine may take many seconds to start it.
    const QDeadlineTimer deadline(60000);
    while (!server_.canReadLine() && server_.state() != QProcess::NotRunning && !deadline.hasExpired()) {
      server_.waitForReadyRead(100);
    }
    if (server_.canReadLine()) display_ = ':' + QString::fromLatin1(server_.readLine().trimmed());
  }

  ~XServer() {
    server_.terminate();
    server_.waitForFinished();
  }

  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // DISPLAY for it; empty when Xvfb (Debian package xvfb) did not start.
  const QString& Display() const { return display_; }

 private:
  QProcess server_;
  QString display_;
};

}  // namespace quarnel::test
