#include "engine/net/HttpRequest.h"

#include "engine/net/CharsetDecoder.h"
#include "engine/net/HttpLimits.h"

#include <curl/curl.h>

#include <array>
#include <cstring>
#include <mutex>

namespace eng {

struct HttpRequest::Impl {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::string postBody; ///< curl reads the body from here while sending
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};
    std::string received;
    std::string statusLine; ///< the last status line seen, e.g. "HTTP/1.1 404 Not Found"
    std::size_t maxBody = 0;
    bool tooLarge = false;

    bool done = false;
    long status = 0;
    std::string body;
    std::string error;
    std::string contentType;

    ~Impl() {
        if (multi && easy) {
            curl_multi_remove_handle(multi, easy);
        }
        if (easy) {
            curl_easy_cleanup(easy);
        }
        if (multi) {
            curl_multi_cleanup(multi);
        }
        curl_slist_free_all(headers);
    }

    static size_t OnData(char* data, size_t size, size_t count, void* self) {
        auto* impl = static_cast<Impl*>(self);
        size_t bytes = size * count;
        if (impl->received.size() + bytes > impl->maxBody) {
            impl->tooLarge = true;
            return 0; // makes curl stop with a write error
        }
        impl->received.append(data, bytes);
        return bytes;
    }

    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* impl = static_cast<Impl*>(self);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
                line.remove_suffix(1);
            }
            impl->statusLine = line;
            impl->received.clear(); // a body belongs to the final status only
        }
        return size * count;
    }

    std::string TooLarge() const {
        return "reply too large: more than " + std::to_string(maxBody) + " bytes";
    }

    /// curl's text for a failed connection leaves out the system's reason ("Connection refused").
    void AddSystemReason(CURLcode result) {
        long systemError = 0;
        if (result != CURLE_COULDNT_CONNECT ||
            curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &systemError) != CURLE_OK || systemError == 0) {
            return;
        }
        const std::string reason = std::strerror(static_cast<int>(systemError));
        if (error.find(reason) == std::string::npos) {
            error += " (" + reason + ")";
        }
    }

    void Finish(CURLcode result) {
        done = true;
        if (result == CURLE_OK) {
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
            const char* type = nullptr;
            curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &type);
            contentType = type ? type : "";
            body = CharsetDecoder::ToUtf8(received, contentType);
            // Decoding may grow the text; the limit holds for what callers keep, too.
            tooLarge = body.size() > maxBody;
            if (tooLarge) {
                status = 0;
                body.clear();
                error = TooLarge();
            } else if (status < 200 || status > 299) {
                error = statusLine.empty() ? "HTTP status " + std::to_string(status) : statusLine;
            }
        } else {
            // A cut-off exchange is no reply, even if a status line had arrived.
            status = 0;
            if (tooLarge) {
                error = TooLarge();
            } else {
                error = errorBuffer[0] ? errorBuffer.data() : curl_easy_strerror(result);
                AddSystemReason(result);
            }
        }
        received.clear();
        received.shrink_to_fit();
        // The connection is no longer needed once the outcome is known.
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

} // namespace

HttpRequest::HttpRequest(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

HttpRequest::~HttpRequest() = default;

std::unique_ptr<HttpRequest> HttpRequest::Start(const std::string& url, const std::string* postBody,
                                                const HttpLimits& limits) {
    GlobalInit();
    auto impl = std::make_unique<Impl>();
    impl->maxBody = limits.maxBodyBytes;
    impl->multi = curl_multi_init();
    impl->easy = curl_easy_init();
    auto request = std::unique_ptr<HttpRequest>(new HttpRequest(std::move(impl)));
    Impl& r = *request->impl_;
    if (!r.multi || !r.easy) {
        r.done = true;
        r.error = "could not set up the request";
        return request;
    }
    CURL* e = r.easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r.errorBuffer.data());
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(limits.connect.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(limits.total.count()));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Impl::OnData);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Impl::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);
    if (postBody) {
        r.postBody = *postBody;
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.postBody.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.postBody.size()));
        // curl would otherwise add "Expect: 100-continue" to longer bodies and wait for an answer to it.
        r.headers = curl_slist_append(r.headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, r.headers);
    } else {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }
    curl_multi_add_handle(r.multi, e);
    request->Poll();
    return request;
}

void HttpRequest::Poll() {
    Impl& r = *impl_;
    if (r.done) {
        return;
    }
    int running = 0;
    CURLMcode rc = curl_multi_perform(r.multi, &running);
    if (rc != CURLM_OK) {
        r.done = true;
        r.status = 0;
        r.error = curl_multi_strerror(rc);
        return;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(r.multi, &left)) {
        if (message->msg == CURLMSG_DONE && message->easy_handle == r.easy) {
            r.Finish(message->data.result);
            return;
        }
    }
}

bool HttpRequest::IsDone() const {
    return impl_->done;
}

long HttpRequest::Status() const {
    return impl_->done ? impl_->status : 0;
}

const std::string& HttpRequest::Body() const {
    return impl_->body;
}

const std::string& HttpRequest::Error() const {
    return impl_->error;
}

const std::string& HttpRequest::ContentType() const {
    return impl_->contentType;
}

} // namespace eng
