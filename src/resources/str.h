#pragma once

#include <QString>

namespace vexo::ui {

// The string-table text `id` in the interface language of this run (uiLanguageId: 1033 English,
// any other id Chinese); an empty string for an unknown id.
QString str(int id);

}  // namespace vexo::ui
