/*
 * Looks up a string-table text in this run's interface language and returns it as a QString.
 */
#include "resources/str.h"

#include "resources/stringtable.h"

namespace vexo::ui {

QString str(int id) {
    const char* utf8 = stringText(id, languageOf(uiLanguageId()));
    return utf8 != nullptr ? QString::fromUtf8(utf8) : QString();
}

}  // namespace vexo::ui
