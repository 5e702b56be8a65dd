#include "app/start_up.h"

#include <QByteArray>
#include <QFile>
#include <cfenv>
#include <filesystem>
#include <system_error>

#if defined(__i386__) || defined(__x86_64__)
#include <fpu_control.h>
#endif

namespace quarnel {

#if defined(__i386__) || defined(__x86_64__)
// Bit 6 of the control word is reserved; the unit holds it set whatever is
// written, and so does the start-up word.
constexpr fpu_control_t kReservedBit6 = 0x0040;
// 0x037F: the precision field at 64 bits, the rounding field at nearest, the
// six exception masks (invalid, denormal, zero divide, overflow, underflow,
// precision) set, and the reserved bit 6.
constexpr fpu_control_t kStartupControlWord = _FPU_EXTENDED | _FPU_RC_NEAREST | _FPU_MASK_IM | _FPU_MASK_DM |
                                              _FPU_MASK_ZM | _FPU_MASK_OM | _FPU_MASK_UM | _FPU_MASK_PM |
                                              kReservedBit6;
static_assert(kStartupControlWord == 0x037F);
#endif

void LoadStartupFloatingPointEnvironment() {
#if defined(__i386__) || defined(__x86_64__)
  fpu_control_t control_word = kStartupControlWord;
  _FPU_SETCW(control_word);
#endif
  // Also the SSE unit, which carries the double arithmetic on x86-64.
  std::fesetround(FE_TONEAREST);
  std::feclearexcept(FE_ALL_EXCEPT);
}

QString ExecutablePath() {
  std::error_code error;
  const std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? QString() : QFile::decodeName(QByteArray::fromStdString(path.native()));
}

QString TitleFromExecutablePath(const QString& path) {
  const QString name = path.section(u'/', -1).section(u'.', 0, 0);
  return name.left(1) + name.mid(1).toLower();
}

}  // namespace quarnel
