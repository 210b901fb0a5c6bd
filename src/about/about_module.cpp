#include "about/about_module.h"

#include <QDesktopServices>
#include <QImage>
#include <QStringDecoder>
#include <QWidget>

#include <cstdint>
#include <cstring>
#include <vector>

#include "about/about_layout.h"
#include "base/result.h"
#include "io/read_file.h"
#include "ui/dialog/layout_document.h"

namespace about {
namespace {

// The requested inner size of the window; the content may make it larger.
constexpr int kInnerWidth = 300;
constexpr int kInnerHeight = 100;

// A credits or licence file larger than this is not shown (it is not a credits text).
constexpr std::size_t kPageFileLimit = std::size_t{16} << 20;

QImage ToQImage(const gfx::Image& image) {
    if (image.empty()) return {};
    const QImage::Format format = image.channels() == 4 ? QImage::Format_RGBA8888 : QImage::Format_RGB888;
    return QImage(image.data(), image.width(), image.height(), static_cast<qsizetype>(image.stride()), format).copy();
}

// UTF-8 bytes up to the first zero byte, if any. A byte-order mark at the start stays in
// the text as its first character (QString::fromUtf8 would drop it).
QString TextUpToZero(const char* bytes, std::size_t size) {
    const void* zero = std::memchr(bytes, 0, size);
    const std::size_t length = zero ? static_cast<std::size_t>(static_cast<const char*>(zero) - bytes) : size;
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(QByteArrayView(bytes, static_cast<qsizetype>(length)));
}

}  // namespace

std::string WebAddressToOpen(std::string_view website) {
    if (website.find("://") != std::string_view::npos) return std::string(website);
    return "http://" + std::string(website);
}

AboutModule::AboutModule(AddressOpener opener) : opener_(std::move(opener)) {
    if (!opener_) opener_ = [](const QUrl& address) { QDesktopServices::openUrl(address); };
}

AboutModule::~AboutModule() = default;

void AboutModule::OpenAboutDialog(QWidget* parent) {
    if (dialog_ && !dialog_->Exists()) dialog_.reset();  // its window went with its parent
    if (dialog_) {
        dialog_->Activate();
        return;
    }

    const std::string layoutText = ComposeAboutLayout(params_, parent != nullptr);
    const auto layout = ui::dialog::ParseLayout(layoutText);
    if (!layout) return;
    dialog_ = ui::dialog::Dialog::Open(*layout, "About", QPoint(0, 0), QSize(kInnerWidth, kInnerHeight), parent);
    if (!dialog_) return;

    if (params_.logo) dialog_->SetImage("imgLogo", ToQImage(*params_.logo));
    LoadPageText(params_.credits_mem, params_.credits_file, "editCredits", "credit");
    LoadPageText(params_.license_mem, params_.license_file, "editLicense", "license");

    dialog_->BindClose([this] { OnClose(); });
    dialog_->BindControl("okay", [this] { OnClose(); });
    if (dialog_->HasControl("lnkwebsite")) dialog_->BindControl("lnkwebsite", [this] { OnLink(); });
    dialog_->BindControl("credit", [this] { OnToggle("credit", "license", "conCredits"); });
    dialog_->BindControl("license", [this] { OnToggle("license", "credit", "conLicense"); });
    dialog_->RefreshLayout();
}

// The text of one page: the text in memory wins over the file; with neither, the page's
// button goes. A file that cannot be read, or is empty, leaves the page empty.
void AboutModule::LoadPageText(const char* memText, const std::string& file, std::string_view editor,
                               std::string_view button) {
    if (memText) {
        dialog_->SetText(editor, TextUpToZero(memText, std::strlen(memText)));
        return;
    }
    if (file.empty()) {
        dialog_->SetVisible(button, false);
        return;
    }
    // A page file that cannot be read leaves its page as it was.
    const base::Result<std::vector<std::uint8_t>> read = io::ReadWholeFile(file, kPageFileLimit);
    if (!read || read.value().empty()) return;
    // Read whole and kept as it is, a byte-order mark included.
    const std::vector<std::uint8_t>& bytes = read.value();
    dialog_->SetText(editor, TextUpToZero(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// The clicked toggle has already changed its own state.
void AboutModule::OnToggle(std::string_view pressedButton, std::string_view otherButton, std::string_view page) {
    for (const char* each : {"conGeneral", "conLicense", "conCredits"}) dialog_->SetVisible(each, false);
    dialog_->SetState(otherButton, 0);
    dialog_->SetVisible(dialog_->State(pressedButton) == 1 ? page : "conGeneral", true);
}

void AboutModule::OnLink() {
    const std::string address = WebAddressToOpen(params_.website);
    opener_(QUrl(QString::fromStdString(address)));
}

void AboutModule::OnClose() {
    dialog_.reset();
}

}  // namespace about
