// The HTTP client against a real server on 127.0.0.1: answers, failures, caps, redirects, refused addresses
// and cancellation. Every wait is bounded by real time (the client times out by the clock, not by frames).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <stb_image_write.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/async/Async.h"
#include "engine/core/GameObject.h"
#include "engine/net/Http.h"
#include "engine/render/Texture.h"
#include "tests/engine/net/TestHttpServer.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using net_test::TestHttpServer;

namespace {

// A PNG of the given size; the top-left pixel red, every other pixel blue.
std::string Png(int w, int h) {
    // Pixels are packed as three bytes each, top row first, so px[0..2] is the top-left pixel. A
    // 3x2 picture takes 18 bytes: the loop sets bytes 2, 5, 8, 11, 14 and 17 to blue, then the
    // first pixel alone is changed to red. Both sides must be at least 1, because px[0] is written
    // without a check.
    std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 3, 0);
    for (size_t i = 0; i < px.size(); i += 3) px[i + 2] = 255;
    px[0] = 255;
    px[2] = 0;
    std::string out;
    // The writer takes a plain function pointer, so the lambda cannot capture and the output
    // string travels through the context pointer. The callback appends, which keeps the result
    // right even if the encoder delivers its bytes in pieces. The last argument is the row stride,
    // w * 3 because the rows have no padding.
    stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<size_t>(size)); },
                           &out, w, h, 3, px.data(), w * 3);
    return out;
}

// A port on 127.0.0.1 with nothing listening: bound by the system, then closed.
int ClosedPort() {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 asks the system to choose. The number is known only after bind, which is why
    // getsockname has to follow it and overwrite the address.
    a.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    close(fd);
    // The socket was bound but did not listen, so a connection to this port is refused at once
    // instead of timing out. The port is stored in network byte order and has to be converted
    // back.
    return ntohs(a.sin_port);
}

// Each test gets its own fixture, with a fresh world and a fresh server whose request count starts
// at zero. Tests start a request through the world's Http object, drive it with Finish, and then
// read the task directly or through KindOf and MessageOf.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.server.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("X-Test", "yes");
            res.set_content("hello", "text/plain");
        });
        server.server.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("missing", "text/plain");
        });
        // SlowDown watches the server's stopping flag, so a test that has given up on this answer
        // does not wait out the 3 s at teardown, when Stop joins the server thread.
        server.server.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            server.SlowDown(std::chrono::milliseconds(3000));
            res.set_content("late", "text/plain");
        });
        // This body sits exactly on the cap and /big is one byte over it, so the pair pins the
        // comparison down to the byte.
        server.server.Get("/exact", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(Http::kMaxTextBytes, 'x'), "text/plain");
        });
        server.server.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(Http::kMaxTextBytes + 1, 'x'), "text/plain");
        });
        // No Content-Length: the cap has to hold while the body arrives.
        server.server.Get("/bigchunked", [](const httplib::Request&, httplib::Response& res) {
            // The provider is called again and again with the number of bytes sent so far. With a
            // cap of 1 MiB the limit is 1048576 + 65536 = 1114112, which is 68 blocks of 16384;
            // the test is "greater than", so one more block goes out and the full body would be
            // 1130496 bytes, well past the cap.
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                if (offset > Http::kMaxTextBytes + 65536) {
                    sink.done();
                    return true;
                }
                std::string block(16384, 'y');
                sink.write(block.data(), block.size());
                return true;
            });
        });
        server.server.Get("/bigpicture", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(Http::kMaxPictureBytes + 1, 'p'), "image/png");
        });
        // The two captured numbers are width and height, so /png/3x2 is three wide and two high.
        server.server.Get(R"(/png/(\d+)x(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(Png(std::stoi(req.matches[1]), std::stoi(req.matches[2])), "image/png");
        });
        server.server.Get("/tofile", [](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("file:///etc/passwd");
        });
        // The port is read when the request arrives, not when the route is added: it is still 0
        // here, since Start picks it later.
        server.server.Get("/toftp", [this](const httplib::Request&, httplib::Response& res) {
            res.set_redirect("ftp://127.0.0.1:" + std::to_string(server.port()) + "/x");
        });
        // /hop/N redirects to /hop/N-1; /hop/0 answers.
        server.server.Get(R"(/hop/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
            // /hop/2 leads to /hop/1, then /hop/0, then the answer, so N redirects cost N + 1
            // requests.
            int n = std::stoi(req.matches[1]);
            if (n == 0)
                res.set_content("arrived", "text/plain");
            else
                res.set_redirect("/hop/" + std::to_string(n - 1));
        });
        server.Start();
    }

    // Runs frames (with real time passing) until the task ends; at most `seconds` of real time.
    template <class T>
    bool Finish(const Task<T>& task, double seconds = 5) {
        // The steady clock is used so that a change of the system time can neither cut the wait
        // short nor stretch it. Running out of time is reported as false, not as a test failure,
        // so callers wrap the call in ASSERT_TRUE before they read the result.
        auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < end) {
            tw.Step();
            // Without the pause the loop would spin through frames while the server's threads
            // still need time to answer.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return task.IsCompleted();
    }
    template <class T>
    static HttpErrorKind KindOf(const Task<T>& task) {
        // Result() throws the stored error of a failed task, which is how its kind is recovered.
        // An exception of another type passes through and fails the test in the framework. A task
        // that succeeded reaches ADD_FAILURE, and the value returned after it only satisfies the
        // return type.
        try {
            task.Result();
        } catch (const HttpError& e) {
            return e.kind();
        }
        ADD_FAILURE() << "the task did not fail with an HttpError";
        return HttpErrorKind::Network;
    }
    template <class T>
    static std::string MessageOf(const Task<T>& task) {
        // This catches any standard exception, not just HttpError, because it feeds the
        // explanatory text of failed checks. An empty string means Result() did not throw.
        try {
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }

    // Declared before the server, so it is destroyed after it: the server's threads are joined
    // while the world object still exists.
    testing_support::TestWorld tw;
    // The 64 is the request budget of one test. Each hop of a redirect chain counts, so /hop/5
    // alone uses six; past the budget the server answers 503, which GetText would hand back as an
    // ordinary answer.
    TestHttpServer server{64};
};

TEST_F(HttpTest, TextAnswerArrivesOnTheMainThreadWithStatusAndHeaders) {
    auto mainThread = std::this_thread::get_id();
    std::thread::id resumedOn;
    // The coroutine's lambda lives as long as the test (its captures are read after the first suspension).
    auto fetch = [&]() -> Task<HttpResponse> {
        HttpResponse r = co_await Http::Of(*tw.world).GetText(server.Url("/hello"));
        // Recorded after the co_await, so it names the thread that resumed the coroutine, not the
        // one that started it.
        resumedOn = std::this_thread::get_id();
        co_return r;
    };
    auto task = fetch();
    EXPECT_FALSE(task.IsCompleted()) << "a transfer cannot have finished before a frame polled it";
    ASSERT_TRUE(Finish(task));
    const HttpResponse& r = task.Result();
    EXPECT_EQ(r.statusCode, 200);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.body, "hello");
    // The server sent "X-Test"; asking for it in lower case checks that header names are matched
    // without regard to case.
    EXPECT_EQ(r.Header("x-test"), "yes");
    EXPECT_EQ(r.Header("Content-Type"), "text/plain");
    EXPECT_EQ(r.url, server.Url("/hello"));
    EXPECT_EQ(resumedOn, mainThread);
    EXPECT_EQ(Http::Of(*tw.world).activeTransfers(), 0u);
}

// For text, an error status is a completed task: ok() is false and the body stays readable.
// GetPicture turns the same 404 into an HttpStatus error, as the picture table further down
// checks.
TEST_F(HttpTest, NotFoundIsAnAnswerWithItsStatus) {
    auto task = Http::Of(*tw.world).GetText(server.Url("/missing"));
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << MessageOf(task);
    EXPECT_EQ(task.Result().statusCode, 404);
    EXPECT_FALSE(task.Result().ok());
    EXPECT_EQ(task.Result().body, "missing");
}

TEST_F(HttpTest, RefusedPortFailsToConnect) {
    auto task = Http::Of(*tw.world).GetText("http://127.0.0.1:" + std::to_string(ClosedPort()) + "/x");
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(KindOf(task), HttpErrorKind::ConnectFailed);
    // Only the part before the port is compared, since the port differs from run to run.
    EXPECT_NE(MessageOf(task).find("[Http] GET http://127.0.0.1:"), std::string::npos) << MessageOf(task);
}

TEST_F(HttpTest, SlowServerPastTheTotalTimeoutTimesOut) {
    HttpOptions opt;
    opt.totalTimeoutSeconds = 0.3;
    // Taken before the call so that the measured time covers the whole request. Finish would wait
    // up to 5 s, longer than the server's 3 s, so if the timeout were ignored the task would
    // succeed with "late" and KindOf would report it.
    auto started = std::chrono::steady_clock::now();
    auto task = Http::Of(*tw.world).GetText(server.Url("/slow"), {}, opt);
    ASSERT_TRUE(Finish(task));
    double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    EXPECT_EQ(KindOf(task), HttpErrorKind::Timeout);
    // The server would answer after 3 s; 2 s leaves the 0.3 s timeout ample slack on a loaded machine.
    EXPECT_LT(took, 2.0);
}

TEST_F(HttpTest, BodyCapsHoldWithAndWithoutContentLength) {
    struct Case {
        const char* path;
        bool picture;
        bool tooLarge;
    } cases[] = {
        {"/exact", false, false},       // exactly 1 MiB of text is allowed
        {"/big", false, true},          // one byte more is not
        {"/bigchunked", false, true},   // nor is a chunked body that grows past it
        {"/bigpicture", true, true},    // pictures stop at 8 MiB
    };
    // A failed ASSERT leaves the whole test, so later rows are not run after it; the trace names
    // the path that was being tried.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        if (c.picture) {
            auto task = Http::Of(*tw.world).GetPicture(server.Url(c.path));
            ASSERT_TRUE(Finish(task));
            // The oversized body is a run of 'p' and no picture at all. BodyTooLarge instead of
            // NotAPicture therefore shows that the size cap takes precedence over the look at the
            // content.
            EXPECT_EQ(KindOf(task), HttpErrorKind::BodyTooLarge);
        } else {
            auto task = Http::Of(*tw.world).GetText(server.Url(c.path));
            ASSERT_TRUE(Finish(task));
            if (c.tooLarge) {
                EXPECT_EQ(KindOf(task), HttpErrorKind::BodyTooLarge);
            } else {
                ASSERT_TRUE(task.IsCompletedSuccessfully()) << MessageOf(task);
                EXPECT_EQ(task.Result().body.size(), Http::kMaxTextBytes);
            }
        }
    }
}

TEST_F(HttpTest, PictureIsDecodedIntoATexture) {
    auto task = Http::Of(*tw.world).GetPicture(server.Url("/png/3x2"));
    ASSERT_TRUE(Finish(task));
    ASSERT_TRUE(task.IsCompletedSuccessfully()) << MessageOf(task);
    const auto& tex = task.Result().texture;
    ASSERT_TRUE(tex);
    // The sides differ on purpose, so swapping width and height would be noticed.
    EXPECT_EQ(tex->width(), 3);
    EXPECT_EQ(tex->height(), 2);
    // The file's top-left pixel is red; textures keep the bottom row first, so it is at (0, 1).
    EXPECT_EQ(tex->GetPixel32(0, 1).r, 255);
    EXPECT_EQ(tex->GetPixel32(0, 1).b, 0);
    // The bottom-left pixel is blue in the file. If the rows were not flipped on loading, the red
    // pixel would land here and both pairs of checks would fail.
    EXPECT_EQ(tex->GetPixel32(0, 0).b, 255);
    EXPECT_EQ(tex->GetPixel32(0, 0).r, 0);
}

TEST_F(HttpTest, PictureSizeAndContentAreCheckedBeforeDecoding) {
    // The limit is on each side, not on the area: 4096x2 has 8192 pixels and passes, while 4097x1
    // has fewer and is refused. /hello and /missing both carry plain text, yet the second reports
    // HttpStatus, so the status is judged before the content. The kind of the passing row is not
    // read.
    struct Case {
        const char* path;
        bool ok;
        HttpErrorKind kind;
    } cases[] = {
        {"/png/4096x2", true, {}},
        {"/png/4097x1", false, HttpErrorKind::PictureTooLarge},
        {"/png/1x4097", false, HttpErrorKind::PictureTooLarge},
        {"/hello", false, HttpErrorKind::NotAPicture},
        {"/missing", false, HttpErrorKind::HttpStatus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto task = Http::Of(*tw.world).GetPicture(server.Url(c.path));
        ASSERT_TRUE(Finish(task));
        if (c.ok) {
            ASSERT_TRUE(task.IsCompletedSuccessfully()) << MessageOf(task);
            EXPECT_EQ(task.Result().texture->width(), 4096);
        } else {
            EXPECT_EQ(KindOf(task), c.kind) << MessageOf(task);
        }
    }
}

TEST_F(HttpTest, RedirectsAreFollowedFiveTimesAndOnlyToHttp) {
    // Five redirects are the most that are followed, and the url of the answer is the last
    // address, not the one asked for. /hop/6 needs a sixth redirect and fails although its chain
    // would end in an answer.
    auto five = Http::Of(*tw.world).GetText(server.Url("/hop/5"));
    ASSERT_TRUE(Finish(five));
    ASSERT_TRUE(five.IsCompletedSuccessfully()) << MessageOf(five);
    EXPECT_EQ(five.Result().body, "arrived");
    EXPECT_EQ(five.Result().url, server.Url("/hop/0"));

    auto six = Http::Of(*tw.world).GetText(server.Url("/hop/6"));
    ASSERT_TRUE(Finish(six));
    EXPECT_EQ(KindOf(six), HttpErrorKind::TooManyRedirects);

    // A bad redirect target has its own error kind, distinct from the UnsupportedScheme given when
    // the caller passes such an address directly.
    for (const char* path : {"/tofile", "/toftp"}) {
        SCOPED_TRACE(path);
        auto task = Http::Of(*tw.world).GetText(server.Url(path));
        ASSERT_TRUE(Finish(task));
        EXPECT_EQ(KindOf(task), HttpErrorKind::RedirectRefused) << MessageOf(task);
    }
}

TEST_F(HttpTest, OtherSchemesAreRefusedBeforeAnyConnection) {
    // The addresses carry the live server's port, so a client that mistook one of them for HTTP
    // would show up in requests() at the end.
    std::string port = std::to_string(server.port());
    // Two kinds divide the table. A scheme other than http or https is UnsupportedScheme, in
    // either letter case and even without slashes, as in "javascript:". Text without a scheme, or
    // http with a single slash, is InvalidUrl.
    struct Case {
        std::string url;
        HttpErrorKind kind;
    } cases[] = {
        {"ftp://127.0.0.1:" + port + "/x", HttpErrorKind::UnsupportedScheme},
        {"FTP://127.0.0.1:" + port + "/x", HttpErrorKind::UnsupportedScheme},
        {"javascript:alert(1)", HttpErrorKind::UnsupportedScheme},
        {"file:///etc/passwd", HttpErrorKind::UnsupportedScheme},
        {"127.0.0.1:" + port + "/hello", HttpErrorKind::InvalidUrl},  // "127.0.0.1" is no scheme
        {"/hello", HttpErrorKind::InvalidUrl},
        {"http:/127.0.0.1/hello", HttpErrorKind::InvalidUrl},
        {"", HttpErrorKind::InvalidUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto task = Http::Of(*tw.world).GetText(c.url);
        // Refused inside the call: no frame ran, so no transfer could have started.
        ASSERT_TRUE(task.IsFaulted());
        EXPECT_EQ(KindOf(task), c.kind) << MessageOf(task);
        EXPECT_EQ(Http::Of(*tw.world).activeTransfers(), 0u);
    }
    // A few frames give a wrongly started transfer the chance to reach the server before the
    // requests are counted.
    tw.Step(3);
    EXPECT_EQ(server.requests(), 0);
}

TEST_F(HttpTest, CancellingTheTokenAbortsTheTransfer) {
    CancellationTokenSource cts;
    auto started = std::chrono::steady_clock::now();
    auto task = Http::Of(*tw.world).GetText(server.Url("/slow"), cts.Token());
    // The server counts a request before its handler runs, so the count turns 1 while /slow is
    // still sleeping. That makes the cancellation hit a transfer in progress, not one still
    // waiting to connect.
    for (int i = 0; i < 20 && server.requests() == 0; ++i) {
        tw.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(server.requests(), 1) << "the request should have reached the server before it is cancelled";
    cts.Cancel();
    EXPECT_EQ(Http::Of(*tw.world).activeTransfers(), 0u) << "the transfer ends inside Cancel";
    // The transfer count above is read before any frame runs; the task's own state is checked
    // after one more frame.
    tw.Step();
    EXPECT_TRUE(task.IsCanceled());
    // The slow answer takes 3 s; the cancelled task must not have waited for it.
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count(), 2.0);
}

TEST_F(HttpTest, DestroyingTheOwnerCancelsItsRequest) {
    auto* go = GameObject::Create("Owner");
    auto* owner = go->AddComponent<Behaviour>();
    // This static overload takes the owning component where the others take a token, so the
    // request is tied to the life of that component.
    auto task = Http::GetText(owner, server.Url("/slow"));
    tw.Step();
    EXPECT_FALSE(task.IsCompleted());
    Destroy(go);
    // Two frames are allowed for the destruction and the cancellation that follows from it.
    tw.Step(2);
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(Http::Of(*tw.world).activeTransfers(), 0u);
}

TEST_F(HttpTest, HttpsToAPlainServerFailsTheSecureConnection) {
    // The fixture's server speaks plain HTTP. The TCP connection succeeds and the handshake then
    // fails, which is why the kind is TlsFailed and not ConnectFailed.
    auto task = Http::Of(*tw.world).GetText("https://127.0.0.1:" + std::to_string(server.port()) + "/hello");
    ASSERT_TRUE(Finish(task));
    EXPECT_EQ(KindOf(task), HttpErrorKind::TlsFailed) << MessageOf(task);
}

TEST_F(HttpTest, WorldEndingDuringATransferEndsItCleanly) {
    auto task = Http::Of(*tw.world).GetText(server.Url("/slow"));
    tw.Step();
    // The task outlives the world and can still be asked for its state. Finish cannot be used from
    // here on because there is no world left to step, so the task has to be complete as soon as
    // reset returns.
    tw.world.reset();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_FALSE(task.IsCompletedSuccessfully());
}

TEST(ReachabilityTest, OnlyAnUpNonLoopbackInterfaceWithAnAddressCounts) {
    using R = NetworkReachability;
    // Going by the rows, the four flags after the name are: switched on, link present, loopback,
    // has an address. The last row shows that a loopback entry is passed over without hiding a
    // usable interface behind it.
    struct Case {
        std::vector<NetworkInterfaceInfo> list;
        R expected;
    } cases[] = {
        {{}, R::NotReachable},
        {{{"lo", true, true, true, true}}, R::NotReachable},
        {{{"eth0", true, false, false, true}}, R::NotReachable},   // cable out
        {{{"eth0", false, false, false, true}}, R::NotReachable},  // switched off
        {{{"eth0", true, true, false, false}}, R::NotReachable},   // no address yet
        {{{"lo", true, true, true, true}, {"wlan0", true, true, false, true}}, R::ReachableViaLocalAreaNetwork},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Reachability::Classify(cases[i].list), cases[i].expected);
    }
}

TEST(ReachabilityTest, AnOverrideFixesTheAnswerUntilReset) {
    testing_support::TestWorld tw;
    auto& r = Reachability::Of(*tw.world);
    // The expected answer is worked out from this machine's own interfaces, so the test holds with
    // or without a network.
    NetworkReachability real = Reachability::Classify(Reachability::ListInterfaces());
    r.Override(NetworkReachability::NotReachable);
    EXPECT_EQ(Reachability::Internet(), NetworkReachability::NotReachable);
    // The second override replaces the first without a Reset in between. Both are set on the
    // world's object but read through the static Internet().
    r.Override(NetworkReachability::ReachableViaCarrierDataNetwork);
    EXPECT_EQ(Reachability::Internet(), NetworkReachability::ReachableViaCarrierDataNetwork);
    r.Reset();
    EXPECT_EQ(Reachability::Internet(), real);
}

}  // namespace
