#pragma once

#include <string>
#include <vector>

// The hosts whose web pages the app's web views may show, besides the
// further hosts of the setting html::WebPolicy::kTrustedWebHostsSetting
// ("QuorvelTrustedWebHosts"): the servers of the server list (any port: the
// firm serves its documents beside its protocol port), the trade server and
// the firm's public web site. Asked afresh at every load, so a new server
// list counts at once.
std::vector<std::string> AppTrustedWebHosts();

// Makes AppTrustedWebHosts() the web views' source of trusted hosts; run at
// launch.
void InstallTrustedWebHosts();
