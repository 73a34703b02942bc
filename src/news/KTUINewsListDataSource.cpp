/*
 * Picks the table cell class from the runtime type of the row object, testing the column type
 * before the headline type and leaving an item that is neither to the base class.
 */
#include "news/KTUINewsListDataSource.h"

#include "news/KTUIMainTitleTableField.h"
#include "news/KTUIMainTitleTableFieldCell.h"
#include "news/KTUITitleNewsTableField.h"
#include "news/KTUITitleNewsTableFieldCell.h"

ui::CellClass KTUINewsListDataSource::cellClassForObject(const ui::TableItem& object) {
    if (dynamic_cast<const KTUIMainTitleTableField*>(&object))
        return ui::CellClass::of<KTUIMainTitleTableFieldCell>("KTUIMainTitleTableFieldCell");
    if (dynamic_cast<const KTUITitleNewsTableField*>(&object))
        return ui::CellClass::of<KTUITitleNewsTableFieldCell>("KTUITitleNewsTableFieldCell");
    return ui::ListDataSource::cellClassForObject(object);
}
