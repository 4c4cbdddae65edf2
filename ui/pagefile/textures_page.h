#pragma once
// CProp5Textures: the Textures page. The walls of the page file, one at a time, with the tools
// of every image page, Insert and Remove, Import and Export, and the change between 64 x 64 and
// 128 x 128 for all walls at once.

#include "pagefile/image_list_page.h"

class CProp5Textures : public CImageListPage {
    Q_OBJECT
public:
    explicit CProp5Textures(Document& document, QWidget* parent = nullptr);

protected:
    size_t imageCount() const override;
    bool highResolution() const override;
    bool insertImage(size_t at, uint8_t fill) override;
    void removeImage(size_t at) override;
    JobResult convert(bool toHigh, UpscaleMethod method, JobContext& context) override;
    void installConverted() override;

private:
    WallSet m_converted;
};
