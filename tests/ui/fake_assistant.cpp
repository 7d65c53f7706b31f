/*
 * Scripted behaviour of the assistant test doubles. The view records each Save dialog request with
 * its folder and answers it from the front of a queue. The ranker computes a held job only when
 * the test calls Finish. The settings store reads back what tests put in its three maps and
 * returns an empty optional for a key that is absent.
 */
#include "ui/fake_assistant.h"

#include <gtest/gtest.h>

namespace zelva::test {

std::optional<SaveAnswer> FakeAssistantView::AskSaveFileName(const FileDialogRequest& request,
                                                             const std::filesystem::path& folder) {
    // The request and folder are recorded before the script is checked, so even an unanswered
    // dialog appears in saveRequests and saveFolders.
    saveRequests.push_back(request);
    saveFolders.push_back(folder);
    if (saveAnswers.empty()) {
        ADD_FAILURE() << "a Save dialog with no answer scripted";
        return std::nullopt;
    }
    std::optional<SaveAnswer> answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

void FakeRanker::Finish(std::size_t index) {
    // at() throws on an index that Start never filled. ASSERT_FALSE returns from Finish when a job
    // is finished twice, so done runs at most once for each held job.
    Held& h = held.at(index);
    ASSERT_FALSE(h.finished);
    h.finished = true;
    // Whole even when cancelled: a worker past its last look at the flag delivers all it has.
    h.done(RankForFinder(*h.job.catalogue, h.job.inputs, h.job.choices));
}

std::optional<long long> FakeAssistantSettings::ReadNumber(std::string_view key) {
    const auto it = numbers.find(std::string(key));
    return it == numbers.end() ? std::nullopt : std::optional<long long>(it->second);
}

std::optional<bool> FakeAssistantSettings::ReadFlag(std::string_view key) {
    const auto it = flags.find(std::string(key));
    return it == flags.end() ? std::nullopt : std::optional<bool>(it->second);
}

std::optional<std::filesystem::path> FakeAssistantSettings::ReadPath(std::string_view key) {
    const auto it = paths.find(std::string(key));
    return it == paths.end() ? std::nullopt : std::optional<std::filesystem::path>(it->second);
}

}  // namespace zelva::test
