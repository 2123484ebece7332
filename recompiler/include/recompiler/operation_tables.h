#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "recompiler/instruction.h"
#include "recompiler/operations.h"

namespace mipsgen {

// A constant map from instruction identifier to one operation record.
template <typename Row>
class OperationTable {
public:
    struct Entry {
        InstrId id;
        Row row;
    };

    template <std::size_t N>
    consteval explicit OperationTable(const Entry (&entries)[N]) : size_(N) {
        for (const Entry& entry : entries) {
            // Compile-time guard: an instruction listed twice would make the build fail here.
            if (rows_[static_cast<std::size_t>(entry.id)].has_value())
                throw "instruction listed twice";
            rows_[static_cast<std::size_t>(entry.id)] = entry.row;
        }
    }

    // The record of the instruction, or null when the table does not hold it.
    const Row* find(InstrId id) const {
        const auto index = static_cast<std::size_t>(id);
        return index < rows_.size() && rows_[index].has_value() ? &*rows_[index] : nullptr;
    }

    std::size_t size() const { return size_; }

private:
    std::array<std::optional<Row>, kInstrIdCount> rows_{};
    std::size_t size_;
};

extern const OperationTable<BinaryRow> binary_table;
extern const OperationTable<UnaryRow> unary_table;
extern const OperationTable<BranchRow> branch_table;
extern const OperationTable<StoreRow> store_table;

// The register fields, shift amount, float registers, cop1 control register and immediate of the
// instruction, with no relocation.
InstructionInfo instruction_info(const Instruction& instruction);

}  // namespace mipsgen
