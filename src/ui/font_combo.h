#pragma once
// Filling the font box and selecting its entry from a stored font name. Neither raises a
// signal of the combo box, so no handler takes either for a user's choice; neither touches
// FontName, which the window sets only from a user's selection.

#include <QComboBox>

#include <string>
#include <vector>

namespace ui {

// Appends every name (UTF-8), in list order, to the end of `combo`; the combo does no sorting
// of its own. Leaves the selection as it was (none for an empty combo).
void FillFontCombo(QComboBox& combo, const std::vector<std::string>& names);

// Selects the first entry equal to `name` (UTF-8) ignoring case. When none matches, no entry
// is selected and the box says what is drawn instead: the name and, where fontconfig draws
// another family for it, that family ("Arial → Liberation Sans"). An empty name leaves no
// entry selected and the box blank.
void SelectFontByName(QComboBox& combo, const std::string& name);

// What the box shows for a name that is no entry: `name`, followed by " → " and `drawn` when
// that is another, known family.
QString UnlistedFontText(const std::string& name, const std::string& drawn);

}  // namespace ui
