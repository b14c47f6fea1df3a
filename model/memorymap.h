// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The receiver's memory map: where each block the transfers move lives, in 16-byte
// blocks of a 64 KiB memory. Every address is a multiple of 16.

namespace tqm4 {

constexpr int BlockBytes = 16;
constexpr int ReceiverBlockCount = 4096;            // addresses 0x0000..0xFFF0

constexpr int SettingsBlock1Address = 0x0040;        // general settings, block 1
constexpr int SettingsBlock2Address = 0x0050;        // block 2; byte 2: search-pass count
constexpr int SearchPassCountDigit = 4;              // 0-based hex digit of that byte

constexpr int BankTableAddress = 0x00C0;             // bank table, 0x00C0..0x0120
constexpr int BankTableBlockCount = 7;
constexpr int FlagBlocksAddress = 0x01C0;            // enable flags of the 1240 slots, 0x01C0..0x0250
constexpr int FlagBlockCount = 10;
constexpr int LinkBlockAddress = 0x0260;             // bank link flags
constexpr int OrderBlocksAddress = 0x0280;           // search-pass order table, 0x0280..0x02E0
constexpr int OrderBlockCount = 7;

constexpr int FirstPresetAddress = 0x0560;           // preset channels, 0x0560..0x09F0
constexpr int LastPresetAddress = 0x09F0;

constexpr int VfoBandsAddress = 0x0C00;              // VFO band b at 0x0C00 + 16 b
constexpr int FirstChannelBlock = 256;               // channel slot s at (s + 256) x 16

// The address of block j of a run of blocks starting at first.
constexpr int BlockAddress(int first, int j) { return first + BlockBytes * j; }
constexpr int VfoBandAddress(int band) { return BlockAddress(VfoBandsAddress, band); }
constexpr int ChannelAddress(int slot) { return (slot + FirstChannelBlock) * BlockBytes; }

} // namespace tqm4
