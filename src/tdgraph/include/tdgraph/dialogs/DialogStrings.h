#pragma once
// String ids of the time/distance graph's dialogs.
namespace tdgraph {
// The offset dialog.
constexpr unsigned int kIdsOffsetCaption = 12810;
constexpr unsigned int kIdsOffsetCaptionFor = 12811;
constexpr unsigned int kIdsOffsetRelativeTo = 12823;
constexpr unsigned int kIdsOffsetInvalid = 12824;
// Asked before the offset axis goes, when it would zero offsets.
constexpr unsigned int kIdsOffsetAxisZeroes = 12805;
// The data-export dialog.
constexpr unsigned int kIdsExportCaption = 12690;
constexpr unsigned int kIdsExportButton = 12693;
constexpr unsigned int kIdsExportDone = 12697;
constexpr unsigned int kIdsExportLdFilter = 12698;
constexpr unsigned int kIdsExportCsvFilter = 12699;
constexpr unsigned int kIdsExportCurrentRange = 12705;
constexpr unsigned int kIdsExportNothing = 12710;
constexpr unsigned int kIdsExportNoRange = 12711;
// The annotation dialog.
constexpr unsigned int kIdsAnnotationCaption = 12715;
constexpr unsigned int kIdsAnnotationPrompt = 12716;
constexpr unsigned int kIdsAnnotationHint = 12717;
} // namespace tdgraph
