// What start-up settles without a window system: the title from the
// executable's name. The title of a program under another name is
// program_test's.
#include "app/start_up.h"

#include <QTest>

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
};

}  // namespace quarnel::test

QTEST_GUILESS_MAIN(quarnel::test::StartUpTest)
#include "start_up_test.moc"
