/*
 * Counts requests by route and status, keeps a latency histogram and the last shelf counts, and
 * writes them as Prometheus text together with the stock state passed in. CountRequest, SetShelves
 * and Text all take the same mutex, so each export is one consistent snapshot, even with writers
 * on other threads. The stock numbers are not stored here; each Text call prints the AStock it is
 * given.
 */
#include "ServerMetrics.h"

#include "solver/LevelNames.h"

void TServerMetrics::CountRequest(const QString& ARoute, int AStatus, double ASeconds) {
    std::lock_guard<std::mutex> lock(FMutex);
    // One counter per route and status pair, created at zero on first use. The map keeps the
    // export sorted by route, then status.
    ++FRequests[{ARoute, AStatus}];
    // The buckets are cumulative: 0.004 s counts in every bucket from 0.005 up to 5. A request
    // over 5 s counts only in FCount, which serves as +Inf.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        if (ASeconds <= kBuckets[i]) ++FBucketCounts[i];
    ++FCount;
    FSum += ASeconds;
}

// Replaces the whole list, so a shelf missing from AShelves vanishes from the next export.
void TServerMetrics::SetShelves(std::vector<TBankShelf> AShelves) {
    std::lock_guard<std::mutex> lock(FMutex);
    FShelves = std::move(AShelves);
}

QByteArray TServerMetrics::Text(const TStockState& AStock) const {
    std::lock_guard<std::mutex> lock(FMutex);
    QByteArray text;
    // Writes the HELP and TYPE lines that head each metric family.
    const auto family = [&](const char* AName, const char* AType, const char* AHelp) {
        text += QByteArray("# HELP ") + AName + ' ' + AHelp + "\n# TYPE " + AName + ' ' + AType + '\n';
    };
    family("zendrik_http_requests_total", "counter", "Requests answered, by route and status.");
    // A request that matched no route has an empty route name and is exported as route="none".
    for (const auto& [key, count] : FRequests)
        text += "zendrik_http_requests_total{route=\"" + (key.first.isEmpty() ? QByteArray("none") : key.first.toUtf8()) +
                "\",status=\"" + QByteArray::number(key.second) + "\"} " + QByteArray::number(count) + '\n';
    family("zendrik_http_request_duration_seconds", "histogram",
           "Time from the first byte of a request to its reply.");
    // Bounds are printed in QByteArray::number's default form, for example 0.0025 and 1.
    for (std::size_t i = 0; i < kBuckets.size(); ++i)
        text += "zendrik_http_request_duration_seconds_bucket{le=\"" + QByteArray::number(kBuckets[i]) + "\"} " +
                QByteArray::number(FBucketCounts[i]) + '\n';
    // +Inf equals the total count, since every request falls at or under it.
    text += "zendrik_http_request_duration_seconds_bucket{le=\"+Inf\"} " + QByteArray::number(FCount) + '\n';
    text += "zendrik_http_request_duration_seconds_sum " + QByteArray::number(FSum, 'f', 6) + '\n';
    text += "zendrik_http_request_duration_seconds_count " + QByteArray::number(FCount) + '\n';
    family("zendrik_bank_unserved_puzzles", "gauge", "Puzzles never served, by size, square width and level.");
    // Level labels are always the English names, whatever language the server otherwise uses.
    for (const TBankShelf& shelf : FShelves)
        text += "zendrik_bank_unserved_puzzles{size=\"" + QByteArray::number(shelf.Size) + "\",width=\"" +
                QByteArray::number(shelf.Width) + "\",level=\"" +
                QByteArray(std::string(LevelName(shelf.Level, TLanguage::English)).c_str()) + "\"} " +
                QByteArray::number(shelf.NeverServed) + '\n';
    family("zendrik_stock_running", "gauge", "1 while the stock keeper makes puzzles.");
    text += "zendrik_stock_running " + QByteArray::number(AStock.Running ? 1 : 0) + '\n';
    family("zendrik_stock_puzzles_made_total", "counter", "Puzzles the stock keeper made and stored.");
    text += "zendrik_stock_puzzles_made_total " + QByteArray::number(AStock.Made) + '\n';
    family("zendrik_stock_shelves_out_of_reach", "gauge", "Shelves the stock keeper gave up on for this run.");
    text += "zendrik_stock_shelves_out_of_reach " + QByteArray::number(AStock.OutOfReach) + '\n';
    return text;
}
