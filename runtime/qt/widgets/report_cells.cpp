/*
 * Stores every cell's text of a fixed-column table in one string, with a begin and size span per
 * cell kept row-major in spans_. Set reuses a cell's old bytes when the new text fits and appends
 * otherwise, counting the bytes left behind in unused_. Pack rewrites the string without them once
 * they grow large.
 */
#include "runtime/qt/widgets/report_cells.h"

#include <algorithm>

namespace vel::qt {
namespace {

// Below this many unused bytes the block is never packed.
constexpr std::size_t kPackAtLeast = 64 * 1024;

}  // namespace

void ReportCells::AppendRow() {
  // Each new row is the column count of value-initialised spans.
  spans_.resize(spans_.size() + columns_);
  ++rows_;
}

std::string_view ReportCells::Text(std::size_t row, std::size_t column) const {
  const Span& span = spans_[Index(row, column)];
  return std::string_view(text_).substr(span.begin, span.size);
}

void ReportCells::Set(std::size_t row, std::size_t column, std::string_view text) {
  Span& span = spans_[Index(row, column)];
  if (text.size() <= span.size) {  // where the old text was
    std::copy(text.begin(), text.end(), text_.begin() + static_cast<std::ptrdiff_t>(span.begin));
    // The bytes past the shorter text stay in the block as unused space.
    unused_ += span.size - text.size();
  } else if (span.size > 0 && span.begin + span.size == text_.size()) {  // the last text grows
    // Only a non-empty text that ends the block is cut back and rewritten at the same begin.
    text_.resize(span.begin);
    text_.append(text);
  } else {
    unused_ += span.size;
    span.begin = text_.size();
    text_.append(text);
  }
  span.size = text.size();
  // Packs only past 64 KiB of unused bytes and only when they exceed half the block. With a
  // 200,000-byte block, 100,001 unused bytes trigger it and 100,000 do not.
  if (unused_ >= kPackAtLeast && unused_ > text_.size() / 2) Pack();
}

void ReportCells::Clear() {
  rows_ = 0;
  unused_ = 0;
  // Swapping with empty containers releases their memory, which clear() would keep.
  std::vector<Span>().swap(spans_);
  std::string().swap(text_);
}

std::size_t ReportCells::Index(std::size_t row, std::size_t column) const {
  return row * columns_ + column;
}

void ReportCells::Pack() {
  std::string packed;
  packed.reserve(text_.size() - unused_);
  for (Span& span : spans_) {
    const std::size_t begin = packed.size();
    // Texts are copied in span order, so each cell gets a new begin in a block without gaps.
    packed.append(text_, span.begin, span.size);
    span.begin = begin;
  }
  text_.swap(packed);
  unused_ = 0;
}

}  // namespace vel::qt
