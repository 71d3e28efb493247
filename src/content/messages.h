#pragma once
// The console texts: the no-VGA message, the exit report's template and the
// integrity failure text. All are $-terminated, with LF CR line ends.

#include <array>
#include <cstdint>
#include <string_view>

#include "content/text_builder.h"

namespace unchained::content {

inline constexpr std::string_view kSignature = "-ORB-PLANAR-94";  // handle, group, year
static_assert(kSignature.size() == 14);

inline constexpr auto NoVgaMessage = build_text<59>({
    "\n\r\r",
    "SORRY! WHY ARE YOU HIDDING YOUR VGA???",
    " ",
    kSignature,
    "\n\r",
    "$",
});

inline constexpr std::string_view kCreditLine = "THANKS FOR RUNNING! BY ORB + KESTREL FOR PLANAR, DEC. 1994";
inline constexpr std::string_view kMessageCredit = "SCROLL MESSAGE BY NYXIE";
static_assert(kCreditLine.size() == 58);
static_assert(kMessageCredit.size() == 23);

inline constexpr auto ReportTemplate = build_text<234>({
    "la?????",
    " ip?????",
    " re?????",
    "  20:????????",
    " 21:????????",
    " 70:????????",
    " 71:????????",
    "\n\r",
    "------------------------------------------------------------------------",
    "\n\r",
    kCreditLine,
    "\n\r",
    kMessageCredit,
    "\n\r",
    "$",
});

inline constexpr auto IntegrityFailureText = build_text<46>({
    "\n\r",
    "INTRO DAMAGED: ITS SELF-CHECK HAS FAILED.",
    "\n\r",
    "$",
});

}  // namespace unchained::content
