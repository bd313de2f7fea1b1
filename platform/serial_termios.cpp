#include "platform/serial_termios.h"

#include <cerrno>
#include <utility>

namespace SerialTermios {
namespace {

constexpr std::pair<int, speed_t> StandardSpeeds[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},
    {150, B150},         {200, B200},         {300, B300},         {600, B600},
    {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
    {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
    {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
    {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
    {3500000, B3500000}, {4000000, B4000000},
};

tcflag_t CharacterSize(std::uint8_t byteSize) {
  switch (byteSize) {
    case 5:
      return CS5;
    case 6:
      return CS6;
    case 7:
      return CS7;
    default:
      return CS8;
  }
}

}  // namespace

speed_t StandardSpeed(int rate) {
  for (const auto& [value, speed] : StandardSpeeds)
    if (value == rate)
      return speed;
  return 0;
}

void MakeRaw(termios& settings) {
  settings.c_iflag = IGNBRK;
  settings.c_oflag = 0;
  settings.c_lflag = 0;
  settings.c_cflag = (settings.c_cflag & CBAUD) | CS8 | CREAD | CLOCAL | HUPCL;
  for (cc_t& c : settings.c_cc)
    c = _POSIX_VDISABLE;
  settings.c_cc[VMIN] = 1;
  settings.c_cc[VTIME] = 0;
}

int Build(const SerialDcb& dcb, TermiosPlan& plan) {
  // Refuse what has no equivalent here before touching anything.
  if (dcb.BaudRate <= 0 || dcb.ByteSize < 5 || dcb.ByteSize > 8 || dcb.Parity > 4 ||
      dcb.StopBits > 2 || dcb.fDtrControl > 2 || dcb.fRtsControl > 3)
    return EINVAL;
  if ((dcb.StopBits == 1 && dcb.ByteSize != 5) || (dcb.StopBits == 2 && dcb.ByteSize == 5))
    return EINVAL;
  if (dcb.fDtrControl == 2 || dcb.fOutxDsrFlow || dcb.fDsrSensitivity)
    return EINVAL;

  termios t{};
  MakeRaw(t);
  t.c_cflag = CREAD | CLOCAL | HUPCL | CharacterSize(dcb.ByteSize);
  if (dcb.StopBits != 0)
    t.c_cflag |= CSTOPB;  // with 5 data bits the UART sends one and a half
  switch (dcb.Parity) {
    case 1:
      t.c_cflag |= PARENB | PARODD;
      break;
    case 2:
      t.c_cflag |= PARENB;
      break;
    case 3:
      t.c_cflag |= PARENB | PARODD | CMSPAR;
      break;
    case 4:
      t.c_cflag |= PARENB | CMSPAR;
      break;
    default:
      break;
  }
  if (dcb.fOutxCtsFlow || dcb.fRtsControl == 2)
    t.c_cflag |= CRTSCTS;

  // Checked input marks bad characters (0xFF 0x00 c) and doubles a real 0xFF, so the reader can
  // replace them; unchecked input passes every byte as it came.
  if (dcb.fParity)
    t.c_iflag |= INPCK | PARMRK;
  if (dcb.fOutX)
    t.c_iflag |= IXON;
  if (dcb.fInX)
    t.c_iflag |= IXOFF;
  t.c_cc[VSTART] = static_cast<cc_t>(dcb.XonChar);
  t.c_cc[VSTOP] = static_cast<cc_t>(dcb.XoffChar);

  speed_t speed = StandardSpeed(dcb.BaudRate);
  plan.customRate = speed == 0;
  plan.rate = dcb.BaudRate;
  // A custom rate is set afterwards; until then the line keeps a harmless standard speed.
  cfsetispeed(&t, plan.customRate ? B38400 : speed);
  cfsetospeed(&t, plan.customRate ? B38400 : speed);
  plan.settings = t;
  return 0;
}

}  // namespace SerialTermios
