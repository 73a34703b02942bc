#pragma once

#include "ui/ListDataSource.h"

// The news screens' list data source: column rows and headline rows get the
// news cells, every other item the toolkit's own.
class KTUINewsListDataSource : public ui::ListDataSource {
public:
    using ui::ListDataSource::ListDataSource;
    ui::CellClass cellClassForObject(const ui::TableItem& object) override;
};
