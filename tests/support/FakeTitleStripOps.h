#pragma once
// The title strip's neighbours for tests: plain widgets as search box and head, counted, and the
// refreshes and dash-board openings recorded.
#include "ui/frame/TitleStripOps.h"

#include <QStringList>
#include <QWidget>

class FakeTitleStripOps : public TitleStripOps {
public:
    QWidget* makeSearchBox(QWidget* parent) override {
        ++searchBoxes;
        return new QWidget(parent);
    }
    QWidget* makeHead(QWidget* parent) override {
        ++heads;
        return new QWidget(parent);
    }
    void refreshHead(QWidget*, const QString& name, const QString& second,
                     const QString& headImage) override {
        refreshed << name << second << headImage;
    }
    void openDashBoard() override { ++dashBoards; }

    int searchBoxes = 0;
    int heads = 0;
    int dashBoards = 0;
    QStringList refreshed;
};
