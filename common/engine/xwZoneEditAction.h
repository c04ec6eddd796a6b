// The kind of a recorded edit of a zone's records. The derived kinds (6 to 12) name an undo or
// redo step after what the user did; the undo stack works on their base kinds (1 to 5).
#pragma once

enum xwZoneEditAction
{
	action_none = 0,
	action_create = 1,
	action_delete = 2,
	action_modify = 3,
	action_move = 4,
	action_modifyDefaultTTL = 5,
	action_cut = 6,
	action_paste = 7,
	action_enable = 8,
	action_disable = 9,
	action_dragAndDropInsert = 10,
	action_dragAndDropMove = 11,
	action_duplicate = 12
};
