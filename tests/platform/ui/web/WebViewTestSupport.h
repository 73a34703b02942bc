/*
 * Runs one web view in a test window, with an HTTP client that answers from a table. A test fills
 * the table with serve, starts a load and calls advance, because a stubbed reply falls due a
 * little later on the main loop's clock. What the view told its delegate and what the client was
 * asked can then be read from two string lists, and pixel reads what was drawn. The stub, the host
 * source and the application are process-wide, so the destructor puts them back.
 */
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/RunLoop.h"
#include "gfx/Surface.h"
#include "html/WebPolicy.h"
#include "net/HttpClient.h"
#include "ui/Application.h"
#include "ui/Renderer.h"
#include "ui/TestDriver.h"
#include "ui/WebView.h"
#include "ui/Window.h"

namespace webtest {

inline std::string shotPath(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() / "quorvel-web-shots";
    std::filesystem::create_directories(dir);
    return (dir / name).string();
}

// Everything a delegate hears, one entry per call ("start", "finish",
// "fail: <reason>", "ask <type> <address>").
struct Recorder : ui::WebViewDelegate {
    std::vector<std::string> calls;
    bool allow = true;
    bool shouldStartLoadWithRequest(ui::WebView&, const std::string& url,
                                    ui::WebViewNavigationType type) override {
        // Only a link click gets a word of its own; other navigation types are recorded as plain
        // "ask " and the address.
        calls.push_back(std::string(type == ui::WebViewNavigationType::LinkClicked ? "ask link " : "ask ") +
                        url);
        return allow;
    }
    void webViewDidStartLoad(ui::WebView&) override { calls.push_back("start"); }
    void webViewDidFinishLoad(ui::WebView&) override { calls.push_back("finish"); }
    void didFailLoadWithError(ui::WebView&, const std::string& error) override {
        calls.push_back("fail: " + error);
    }
};

// A phone window with a web view filling it below the status bar, the
// HTTP client answering from a table (a quarter second later on the
// virtual clock) and "docs.example" trusted.
struct WebScreen {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    std::shared_ptr<ui::WebView> web = ui::View::create<ui::WebView>(gfx::Rect{0, 20, 320, 460});
    std::unique_ptr<ui::TestDriver> driver;
    Recorder recorder;
    std::map<std::string, net::HttpResult> answers;
    // Stays empty when the screen was made without the stub.
    std::vector<std::string> asked;

    // Without a stub the HTTP client really fetches (over loopback).
    explicit WebScreen(bool stub = true) {
        html::WebPolicy::setHostSource([] { return std::vector<std::string>{"docs.example"}; });
        if (stub)
            net::HttpClient::setStub([this](const net::HttpRequest& request) {
                // Noted before the lookup, so an address missing from the table is listed too; it
                // gets an empty 404 page.
                asked.push_back(request.url);
                auto it = answers.find(request.url);
                return net::HttpStubReply{it != answers.end() ? it->second : page(404, ""), 0.25};
            });
        window->setBackgroundColor(gfx::Color::black());
        window->addSubview(web);
        window->makeKeyAndVisible();
        web->setDelegate(&recorder);
        driver = std::make_unique<ui::TestDriver>(window.get());
    }
    ~WebScreen() {
        // The recorder is declared after the view and so destroyed before it; the view must not
        // keep the pointer.
        web->setDelegate(nullptr);
        driver.reset();
        window->removeAllSubviews();
        // The stub captures this object, so it may not stay installed longer than the object
        // lives.
        net::HttpClient::setStub(nullptr);
        html::WebPolicy::setHostSource(nullptr);
        foundation::RunLoop::main().poll();
        ui::Application::sharedApplication().resetForTesting();
    }

    static net::HttpResult page(long status, const std::string& body, const std::string& type = "text/html") {
        net::HttpResult result;
        result.response =
            net::HttpResponse{status, {{"Content-Type", type}}, net::Bytes(body.begin(), body.end())};
        return result;
    }
    void serve(const std::string& url, const std::string& body) { answers[url] = page(200, body); }
    // The default of one second is well past the stub's quarter second.
    void advance(double seconds = 1) { foundation::RunLoop::main().advance(seconds); }
    gfx::Color pixel(gfx::Point windowPoint) {
        // Draws first, so the pixel shows the window as it is now.
        driver->renderer().render();
        return driver->renderer().surface().pixelAt(windowPoint);
    }
};

} // namespace webtest
