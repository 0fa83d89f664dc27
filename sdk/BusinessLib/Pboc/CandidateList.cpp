#include <algorithm>

#include "sdk/BusinessLib/OrvekServer/libcomm/Log.h"
#include "sdk/BusinessLib/Pboc/Apdu.h"
#include "sdk/BusinessLib/Pboc/ApplicationSelection.h"
#include "sdk/BusinessLib/Pboc/DataObjects.h"

namespace vantelo::businesslib::pboc {
namespace {

constexpr std::string_view kPaymentSystemEnvironment = "1PAY.SYS.DDF01";
constexpr std::size_t kMostCandidates = 5;
constexpr std::size_t kDirectoryLevels = 5;
constexpr std::size_t kLongestDiscretionary = 100;
// A card that never says "no more" must not hold the terminal for ever.
constexpr int kMostDirectoryRecords = 255;
constexpr int kMostOccurrences = 16;

struct Directory {
    Bytes name;
    Fci fci;
    std::uint8_t nextRecord = 1;
};

bool needsExactMatch(const DataRecord& parameters) {
    return parameters[tag::kSelectionIndicator][0] == 1;
}

bool matches(const DataRecord& parameters, ByteView name) {
    const DataElement& aid = parameters[tag::kTerminalAid];
    return needsExactMatch(parameters) ? aid.equals(name) : startsWith(name, aid.value());
}

const DataRecord* pboc_match_termaid(const ParameterTable& aidList, ByteView name) {
    for (const DataRecord* parameters : aidList.used())
        if (matches(*parameters, name)) return parameters;
    return nullptr;
}

Status add(Candidates& candidates, Candidate candidate) {
    if (candidates.size() == kMostCandidates) return kOutOfRange;
    candidates.push_back(std::move(candidate));
    return kOk;
}

// The walk through the payment system environment and the directories that it names.
class DirectoryWalk {
public:
    DirectoryWalk(Candidates& candidates, const ParameterTable& aidList) : candidates_(candidates), aidList_(aidList) {}

    // Nothing when the list of AIDs is to be tried instead.
    std::optional<Status> run() {
        stack_.push_back({toBytes(asBytes(kPaymentSystemEnvironment))});
        while (true) {
            const CardResponse selected = pboc_select_PSE(stack_.back().name);
            if (selected.status == sw::kFunctionNotSupported) return kCardBlocked;
            if (!selected.ok() || pboc_deal_selectdf(selected.data, stack_.back().fci)) return std::nullopt;

            const Status status = readRecords();
            if (status == kFurtherDirectory) {
                if (stack_.size() == kDirectoryLevels) return kOutOfRange;
                stack_.push_back({furtherDirectory_});
            } else if (status != kOk) {
                return std::nullopt;
            } else if (stack_.size() > 1) {
                stack_.pop_back();
            } else {
                return finish();
            }
        }
    }

private:
    // Up to the directory's end (kOk), or to a record that names a further one.
    Status readRecords() {
        Directory& directory = stack_.back();
        while (recordsLeft_-- > 0) {
            BUSINESS_LOG("Enter STEPA_STATE3 \n");
            const CardResponse record =
                iso7816_read_record(directory.nextRecord++, recordReference(*directory.fci.sfi));
            BUSINESS_LOG("cRecLen: %zu \n", record.data.size());
            BUSINESS_LOG("STEPA_STATE3 cRpdu=%X\n", record.status);
            if (record.status == sw::kRecordNotFound) {
                BUSINESS_LOG("Enter 6183 \n");
                return kOk;
            }
            if (const Status status = record.ok() ? pboc_deal_recordselect(record.data) : kCardRefused) return status;
        }
        return kOutOfRange;
    }

    std::optional<Status> finish() const {
        BUSINESS_LOG("00 6183\n");
        if (candidates_.empty()) return std::nullopt;
        BUSINESS_LOG("return EMV_OK 6183\n");
        return kOk;
    }

    Status pboc_deal_recordselect(ByteView record) {
        const auto entries = parseTemplate(record, tag::kRecord);
        if (!entries) return kFormatError;
        furtherDirectory_.clear();
        for (const DataObject& entry : *entries) {
            if (entry.tag != tag::kDirectoryEntry) continue;
            const auto objects = parseObjects(entry.value);
            if (const Status status = objects ? takeEntry(*objects) : kFormatError) return status;
        }
        return furtherDirectory_.empty() ? kOk : kFurtherDirectory;
    }

    Status takeEntry(const DataObjects& entry) {
        const auto name = std::ranges::find_if(
            entry, [](const DataObject& object) { return object.tag == tag::kAdfName || object.tag == tag::kDdfName; });
        const ByteView discretionary = valueOf(entry, tag::kDirectoryDiscretionary);
        if (name == entry.end() || name->value.size() > kLongestName || discretionary.size() > kLongestDiscretionary)
            return kFormatError;
        if (name->tag == tag::kDdfName) {
            furtherDirectory_ = toBytes(name->value);
            return kOk;
        }
        if (!findObject(entry, tag::kLabel)) return kFormatError;
        const ByteView priority = valueOf(entry, tag::kPriority);
        if (priority.size() > 1) return kOutOfRange;

        const DataRecord* parameters = pboc_match_termaid(aidList_, name->value);
        if (!parameters) return kOk;
        const Fci application{.dfName = toBytes(name->value),
                              .priority = ByteReader(priority).peek(),
                              .codeTable = stack_.back().fci.codeTable,
                              .label = cutTo(kLongestName, valueOf(entry, tag::kLabel)),
                              .preferredName = cutTo(kLongestName, valueOf(entry, tag::kPreferredName))};
        return add(candidates_, {application, toBytes(discretionary), *parameters});
    }

    Candidates& candidates_;
    const ParameterTable& aidList_;
    std::vector<Directory> stack_;
    Bytes furtherDirectory_;
    int recordsLeft_ = kMostDirectoryRecords;
};

// Adds every application of the card that one entry of the list matches.
Status selectOccurrences(Candidates& candidates, const DataRecord& parameters) {
    const DataElement& aid = parameters[tag::kTerminalAid];
    for (int occurrence = 0; occurrence < kMostOccurrences; ++occurrence) {
        const bool isFirst = occurrence == 0;
        const CardResponse selected =
            iso7816_select_file(isFirst ? SelectMode::ByName : SelectMode::NextByName, aid.value());
        if (selected.status == sw::kFileInvalidated) continue;
        if (selected.status == sw::kFunctionNotSupported && isFirst) return kCardBlocked;

        Fci fci;
        if (!selected.ok() || emv_read_selectretdata(selected.data, fci) || !startsWith(fci.dfName, aid.value())) break;
        if (matches(parameters, fci.dfName))
            if (const Status status = add(candidates, {fci, {}, parameters})) return status;
        if (aid.equals(fci.dfName)) break;
    }
    return kOk;
}

Status emv_select_fromterm(Candidates& candidates, const ParameterTable& aidList) {
    candidates.clear();
    for (const DataRecord* parameters : aidList.used())
        if (const Status status = selectOccurrences(candidates, *parameters)) return status;
    return kOk;
}

}  // namespace

Status pboc_appselect(Candidates& candidates, const ParameterTable& aidList) {
    candidates.clear();
    if (const auto status = DirectoryWalk(candidates, aidList).run()) return *status;
    BUSINESS_LOG("Enter STEPA_STATE5\n");
    const Status status = emv_select_fromterm(candidates, aidList);
    BUSINESS_LOG("Return STEPA_STATE5\n");
    BUSINESS_LOG("STEPA_STATE5 cReturnCode = %02x\n", status);
    return status;
}

}  // namespace vantelo::businesslib::pboc
