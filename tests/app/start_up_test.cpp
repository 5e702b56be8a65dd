// What start-up settles without a window system: the title from the
// executable's name and the start-up floating-point environment. The title
// of a program under another name is program_test's.
#include "app/start_up.h"

#include <QTest>
#include <cfenv>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

using namespace Qt::StringLiterals;

namespace quarnel::test {

class StartUpTest : public QObject {
  Q_OBJECT

 private slots:
  void TitleFromExecutablePath_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("title");
    QTest::newRow("as built") << "/usr/bin/Quarnel2_0"
                              << "Quarnel2_0";
    // Cut before the first dot, not the last, which would give "Quarnel.old".
    QTest::newRow("renamed with two dots") << "/opt/QUARNEL.OLD.BIN"
                                           << "Quarnel";
    QTest::newRow("lower-case link name") << "/usr/bin/quarnel"
                                          << "quarnel";
    QTest::newRow("dot in a folder name") << "/home/a.b/QUARNEL"
                                          << "Quarnel";
    QTest::newRow("mixed case") << "/x/qUARNEL"
                                << "quarnel";
    QTest::newRow("non-ASCII") << u"/x/ÄRGER.BIN"_s << u"Ärger"_s;
    QTest::newRow("name begins with a dot") << "/x/.hidden"
                                            << "";
    QTest::newRow("one character") << "/x/Q"
                                   << "Q";
    QTest::newRow("no path") << ""
                             << "";
  }
  void TitleFromExecutablePath() {
    QFETCH(QString, path);
    QFETCH(QString, title);
    QCOMPARE(quarnel::TitleFromExecutablePath(path), title);
  }

  void StartupFloatingPointEnvironment() {
#if defined(__i386__) || defined(__x86_64__)
    fpu_control_t changed = 0x0C72;  // 24-bit precision, toward zero, three exceptions unmasked
    _FPU_SETCW(changed);
    std::feraiseexcept(FE_INEXACT);  // pending status, harmless while masked
    LoadStartupFloatingPointEnvironment();
    fpu_control_t control_word = 0;
    _FPU_GETCW(control_word);
    // 64-bit precision, to nearest, the six exceptions masked, and the
    // reserved bit 6, which the unit holds set.
    QCOMPARE(control_word, fpu_control_t{0x037F});
    QCOMPARE(std::fetestexcept(FE_ALL_EXCEPT), 0);
    QCOMPARE(std::fegetround(), FE_TONEAREST);
#else
    QSKIP("the x87 control word exists on x86 processors only");
#endif
  }
};

}  // namespace quarnel::test

QTEST_GUILESS_MAIN(quarnel::test::StartUpTest)
#include "start_up_test.moc"
