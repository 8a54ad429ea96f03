#pragma once
// The picture a post's list shows for it: the first image of its body.

#include <QString>

namespace PostPreviewImage {
// The preview source of an HTML text (the first image's "src"); empty without one.
QString firstImageSource(const QString& html);
} // namespace PostPreviewImage
