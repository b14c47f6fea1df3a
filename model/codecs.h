// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Conversions between the clone image's fields and the receiver's 16-byte blocks,
// each block carried as 32 upper-case hex digits, high nibble first.

#include "model/cloneimage.h"

namespace tqm4 {

// A hex digit as four "0"/"1" characters ("0000".."1111"); anything else -> "0000".
QString HexToBits(const QString &digit);
// Four "0"/"1" characters as one upper-case hex digit; anything else -> "".
QString BitsToHex(const QString &bits);

// Channel records. text is CR LF followed by the 32 record digits (a serial reply or a
// clone file line with CR LF put in front). True when the slot was filled; false for
// an empty record (fields 0..8 cleared) or unprogrammed memory (slot untouched).
bool DecodeChannelRecord(CloneImage &image, const QString &text, int slot);
QString EncodeChannelRecord(const CloneImage &image, int slot);
// Fills OrderBlocks(0..6) from the enabled search-pass channels.
void BuildSearchOrder(CloneImage &image);

// VFO band records (same layout, own range rules).
bool DecodeVfoRecord(CloneImage &image, const QString &text, int band);
QString EncodeVfoRecord(const CloneImage &image, int band);

// Settings blocks.
QString DefaultSettingsBlock1(int model);  // "" for model 4
QString DefaultSettingsBlock2();
// Replaces every field of image.Settings from the two blocks (SettingsBlock1 is first
// replaced by the default of the current model when it lacks its marker) and lets
// ModelIndex follow a model of 0..3.
void DecodeSettings(CloneImage &image);
void EncodeSettings(CloneImage &image);

// Bank table, enable-flag bitmap, link block.
void EncodeBankTable(CloneImage &image);  // includes the 1000-channel cut
void DecodeBankTable(CloneImage &image);
void EncodeFlagBlocks(CloneImage &image);
void DecodeFlagBlocks(CloneImage &image);
void EncodeLinkBlock(CloneImage &image);
void DecodeLinkBlock(CloneImage &image);

} // namespace tqm4
