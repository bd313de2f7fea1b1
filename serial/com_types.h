#pragma once

#include <cstdint>
#include <initializer_list>

#include "serial/baud_rate.h"

// The enumerations of a serial port's settings, events and errors; ordinals from 0 in the order
// files and the event mask rely on.

enum TStopBits : std::uint8_t { sbOneStopBit, sbOne5StopBits, sbTwoStopBits };
enum TDataBits : std::uint8_t { dbFive, dbSix, dbSeven, dbEight };
enum TParityBits : std::uint8_t { prNone, prOdd, prEven, prMark, prSpace };
enum TDTRFlowControl : std::uint8_t { dtrDisable, dtrEnable, dtrHandshake };
enum TRTSFlowControl : std::uint8_t { rtsDisable, rtsEnable, rtsHandshake, rtsToggle };
enum TFlowControl : std::uint8_t { fcHardware, fcSoftware, fcNone, fcCustom };

enum TComEvent : std::uint8_t {
  evRxChar,
  evTxEmpty,
  evRxFlag,
  evRing,
  evBreak,
  evCTS,
  evDSR,
  evError,
  evRLSD,
  evRx80Full,
};

enum TComError : std::uint8_t {
  ceFrame,
  ceRxParity,
  ceOverrun,
  ceBreak,
  ceIO,
  ceMode,
  ceRxOver,
  ceTxFull,
};

enum TSyncMethod : std::uint8_t { smThreadSync, smWindowSync, smNone };

enum TStoredProp : std::uint8_t {
  spBasic,
  spFlowControl,
  spBuffer,
  spTimeouts,
  spParity,
  spOthers
};

// Where a port's settings are stored: the key store (the registry) or, for any other value, an
// INI file.
enum TSettingsStore : std::uint8_t { ssRegistry, ssIniFile };

// Names of the port's error codes 1 to 24, in code order.
enum TComExceptions : std::uint8_t {
  CE_OpenFailed,
  CE_WriteFailed,
  CE_ReadFailed,
  CE_InvalidAsync,
  CE_PurgeFailed,
  CE_AsyncCheck,
  CE_SetStateFailed,
  CE_TimeoutsFailed,
  CE_SetupComFailed,
  CE_ClearComFailed,
  CE_ModemStatFailed,
  CE_EscapeComFailed,
  CE_TransmitFailed,
  CE_ConnChangeProp,
  CE_EnumPortsFailed,
  CE_StoreFailed,
  CE_LoadFailed,
  CE_RegFailed,
  CE_LedStateFailed,
  CE_ThreadCreated,
  CE_WaitFailed,
  CE_HasLink,
  CE_RegError,
  CEPortNotOpen,
};

// A set over an enumeration, one bit per ordinal.
template <typename E, typename Bits>
class TSet {
 public:
  constexpr TSet() = default;
  constexpr TSet(std::initializer_list<E> values) {
    for (E value : values)
      bits_ |= Bit(value);
  }
  static constexpr TSet FromBits(Bits bits) {
    TSet set;
    set.bits_ = bits;
    return set;
  }

  constexpr bool Contains(E value) const { return (bits_ & Bit(value)) != 0; }
  constexpr void Include(E value) { bits_ = static_cast<Bits>(bits_ | Bit(value)); }
  constexpr void Exclude(E value) { bits_ = static_cast<Bits>(bits_ & ~Bit(value)); }
  constexpr bool Empty() const { return bits_ == 0; }
  constexpr Bits ToBits() const { return bits_; }
  constexpr bool operator==(const TSet&) const = default;

 private:
  static constexpr Bits Bit(E value) { return static_cast<Bits>(Bits{1} << value); }
  Bits bits_ = 0;
};

using TComEvents = TSet<TComEvent, std::uint16_t>;
using TComErrors = TSet<TComError, std::uint8_t>;
using TStoredProps = TSet<TStoredProp, std::uint8_t>;

inline constexpr TComEvents AllComEvents{evRxChar, evTxEmpty, evRxFlag, evRing, evBreak,
                                         evCTS,    evDSR,     evError,  evRLSD, evRx80Full};

// The modem input lines, each a flag.
struct TComSignals {
  bool CTS = false;
  bool DSR = false;
  bool Ring = false;
  bool RLSD = false;
  bool operator==(const TComSignals&) const = default;
};
