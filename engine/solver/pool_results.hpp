// The result tables' face over the pool arrays that a finished solution
// leaves: load_vectors by position, node_position, member_end_forces and
// support_loads, with the number maps and the print lists.  A run that goes
// on from a saved state (RESTART after a complete solution, NEW COMBINATION,
// NEW ENVELOPE) prints its tables through it, since the saved state holds
// nothing but the pool and the engine records.  The element tables read
// element_stresses and element_strains, the node stress data, the element
// nodal forces and element axes through the same face.
#pragma once

#include <memory>
#include <vector>

#include "engine/solver/element_tables.hpp"
#include "engine/solver/result_tables.hpp"

namespace vk::engine {

class PoolResultArrays : public ResultArrays {
 public:
  // Reads the number maps, the print lists and the nodes with a spring
  // record (stream 33) of the problem in the pool.
  PoolResultArrays();

  int node_count() override;
  int member_count() override;
  int loading_count() override;
  int dof() override;
  int largest_node() override { return static_cast<int>(node_index_.size()); }
  int largest_member() override { return static_cast<int>(member_index_.size()); }
  int external_node(int internal) override { return node_external_[static_cast<std::size_t>(internal - 1)]; }
  int internal_node(int external) override;
  int external_member(int internal) override { return member_external_[static_cast<std::size_t>(internal - 1)]; }
  int internal_member(int external) override;
  int node_print_count() override { return node_list_ ? static_cast<int>(node_print_.size()) : -1; }
  int node_print_entry(int i) override { return node_print_[static_cast<std::size_t>(i - 1)]; }
  int member_print_count() override { return member_list_ ? static_cast<int>(member_print_.size()) : -1; }
  int member_print_entry(int i) override { return member_print_[static_cast<std::size_t>(i - 1)]; }
  void displacement_row(int internal_node, std::vector<double>& row) override;
  void member_row(int internal_member, int& node_a, int& node_b, std::vector<double>& row) override;
  void displacement_part(int internal_node, int loading, std::vector<double>& values) override;
  void member_part(int internal_member, int loading, int& node_a, int& node_b, std::vector<double>& values) override;
  void reaction_part(int internal_node, int loading, std::vector<double>& values) override;
  void reaction_row(int internal_node, std::vector<double>& row) override;
  bool has_reaction(int internal_node) override { return reacts_[static_cast<std::size_t>(internal_node - 1)]; }
  ElementResults* elements() override { return elements_.get(); }

 private:
  std::unique_ptr<ElementResults> elements_;
  std::vector<int> node_external_, member_external_;
  std::vector<int> node_index_, member_index_;  // external -> internal, kUndefinedNumber not in use
  std::vector<int> node_print_, member_print_;
  bool node_list_ = false, member_list_ = false;
  std::vector<bool> reacts_;
};

}  // namespace vk::engine
